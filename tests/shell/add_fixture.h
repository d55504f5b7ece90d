// The Add and drop tests' fixture: commands read from the log, archives read by unzip, files dropped, a spying archiver.
#pragma once

#include "shell_fixture.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utime.h>

class AddTest : public ShellTest {
protected:
    // Every command is logged, so that the tests read the exact command lines that ran.
    static OptionsRecord Logging()
    {
        OptionsRecord options = DistributionDefaults;
        options.LogCommands = 1;
        return options;
    }

    // The archiver command lines of the log that change an archive (listings left out).
    std::vector<std::string> ChangeCommands()
    {
        std::ifstream log(root / "state/veska/veska.log");
        std::vector<std::string> commands;
        for (std::string line; std::getline(log, line);)
            if (line.rfind("pkzip2 -", 0) == 0 && line.rfind("pkzip2 -v", 0) != 0)
                commands.push_back(line);
        return commands;
    }

    struct Member {
        long Size;
        std::string Method;   // unzip's short form: stor, defX, defN, defF, defS
        bool operator==(const Member&) const = default;
    };
    // Member path -> length and method, as Info-ZIP's unzip reads the archive; empty when it
    // cannot.
    static std::map<std::string, Member> Members(const std::string& zip)
    {
        std::map<std::string, Member> members;
        std::istringstream lines(Output("unzip -Z -l " + Quoted(zip) + " 2>/dev/null"));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string attributes, version, system, size, extra, packed, method, date, time, name;
            words >> attributes >> version >> system >> size >> extra >> packed >> method >> date >> time;
            std::getline(words >> std::ws, name);
            if (attributes.size() == 10 && !name.empty())
                members[name] = Member{std::stol(size), method};
        }
        return members;
    }
    // Member path -> length.
    static std::map<std::string, long> Contents(const std::string& zip)
    {
        std::map<std::string, long> sizes;
        for (const auto& [name, member] : Members(zip))
            sizes[name] = member.Size;
        return sizes;
    }

    static std::string Output(const std::string& command)
    {
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                text.append(buffer, n);
            pclose(pipe);
        }
        return text;
    }

    static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

    // A file of size bytes with a modification time "YYYY-MM-DD hh:mm" (local time).
    static void WriteAt(const std::filesystem::path& file, int size, const char* time)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << std::string(static_cast<std::size_t>(size), 'y');
        std::tm parts = {};
        std::sscanf(time, "%d-%d-%d %d:%d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min);
        parts.tm_year -= 1900;
        parts.tm_mon -= 1;
        parts.tm_isdst = -1;
        utimbuf times = {std::mktime(&parts), std::mktime(&parts)};
        utime(file.c_str(), &times);
    }

    static std::string ItemText(HWND dlg, USHORT id)
    {
        return pmtest::windowText(WinWindowFromID(dlg, id));
    }
    static bool IsChecked(HWND dlg, USHORT id)
    {
        return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
    }

    // A drag of local files entering the main window, as the desktop delivers it: true when
    // the window takes it.
    bool DragEnter(const std::vector<std::string>& paths)
    {
        SetUrls(paths);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QApplication::sendEvent(Widget(ClientWindow), &enter);
        return enter.isAccepted();
    }

    // The whole drop: the drag enters, the files are let go; the program handles them later.
    void Drop(const std::vector<std::string>& paths)
    {
        ASSERT_TRUE(DragEnter(paths)) << "the drop was refused";
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Widget(ClientWindow), &drop);
    }

    // An archiver first on PATH that records each list file it is given (its text in
    // spy/list, its mode in spy/mode) and, when spy/hold exists, says so in spy/started and
    // waits for spy/go before it runs the real pkzip2.
    void InstallSpy()
    {
        std::filesystem::path spy = root / "spy";
        std::filesystem::create_directories(spy);
        std::ofstream(spy / "pkzip2")
            << "#!/bin/sh\n"
               "spy='" << spy.string() << "'\n"
               "for word in \"$@\"; do\n"
               "  case \"$word\" in @*)\n"
               "    cp \"${word#@}\" \"$spy/list\"; stat -c %a \"${word#@}\" > \"$spy/mode\";;\n"
               "  esac\n"
               "done\n"
               "if [ -e \"$spy/hold\" ]; then\n"
               "  rm \"$spy/hold\"; : > \"$spy/started\"; n=0\n"
               "  while [ ! -e \"$spy/go\" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n+1)); done\n"
               "fi\n"
               "exec '" << ProgramDir() << "/pkzip2' \"$@\"\n";
        std::filesystem::permissions(spy / "pkzip2", std::filesystem::perms::owner_all);
        setenv("PATH", (spy.string() + ":" + ProgramDir() + ":/usr/bin:/bin").c_str(), 1);
    }
    std::string Spied(const char* name)
    {
        std::ifstream file(root / "spy" / name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::vector<std::string> TemporaryFiles()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root / "tmp"))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    void SetUrls(const std::vector<std::string>& paths)
    {
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        dragged.setUrls(urls);
    }
    QMimeData dragged;
};
