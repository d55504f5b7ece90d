// Installation on the desktop: the program entry veska.desktop and the default application for ZIP files.
#include "pm_lasterror.h"
#include "prf_desktop.h"
#include "prf_fixture.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Uses ProfileTest's temp dir, under which the program entry and mimeapps.list are expected.
class DesktopTest : public ProfileTest {
protected:
    std::string EntryFile() const { return dir / "data/applications/veska.desktop"; }
    std::string MimeApps() const { return dir / "config/mimeapps.list"; }

    // Registers a visible PM program titled VESKA with empty parameters and environment. An empty
    // icon leaves the icon to be looked up. On failure it returns NULLHANDLE, with the reason in
    // the PM last error.
    HPROGRAM Add(const char* executable, const char* icon = "")
    {
        PROGDETAILS details = {};
        details.Length = sizeof details;
        details.progt.progc = PROG_PM;
        details.progt.fbVisible = SHE_VISIBLE;
        details.pszTitle = "VESKA";
        details.pszExecutable = executable;
        details.pszParameters = "";
        details.pszStartupDir = "c:\\";
        details.pszIcon = icon;
        details.pszEnvironment = "";
        return PrfAddProgram(HINI_USERPROFILE, &details, NULLHANDLE);
    }

    // Matches key= only at the start of a line, hence the leading newline in the search, so the
    // text's first line is never matched. Returns the whole line, or (none): text
    // "...\nName=VESKA\n" with key Name gives "Name=VESKA".
    std::string Line(const std::string& text, const std::string& key)
    {
        size_t at = text.find("\n" + key + "=");
        if (at == std::string::npos)
            return "(none)";
        size_t end = text.find('\n', at + 1);
        return text.substr(at + 1, end - at - 1);
    }
};

TEST_F(DesktopTest, AddProgramWritesTheEntryOnceAndRefusesASecond)
{
    HPROGRAM handle = Add("/opt/veska/veska");
    ASSERT_NE(handle, NULLHANDLE) << PmLastErrorText();
    std::string entry = ReadFile(EntryFile());
    // 16 characters are exactly "[Desktop Entry]" and its newline.
    EXPECT_EQ(entry.substr(0, 16), "[Desktop Entry]\n");
    EXPECT_EQ(Line(entry, "Type"), "Type=Application");
    EXPECT_EQ(Line(entry, "Name"), "Name=VESKA");
    EXPECT_EQ(Line(entry, "Exec"), "Exec=/opt/veska/veska %f");
    EXPECT_EQ(Line(entry, "Path"), "Path=" + (dir / "home"));
    EXPECT_EQ(Line(entry, "MimeType"), "MimeType=application/zip;");
    // No icon was given and none sits beside the program, so there is no Icon line.
    EXPECT_EQ(Line(entry, "Icon"), "(none)");

    EXPECT_EQ(Add("/elsewhere/veska"), NULLHANDLE);
    EXPECT_EQ(PmLastErrorId(), ULONG(PMERR_PROGRAM_ENTRY_EXISTS));
    EXPECT_EQ(ReadFile(EntryFile()), entry) << "the existing entry stays as it was";
}

// Quoted where the path holds a reserved character, bare otherwise: xdg-open without a desktop
// environment takes the first word of Exec as it stands.
TEST_F(DesktopTest, ExecQuotesEveryProgramPathThatNeedsIt)
{
    // The expected strings are file text once C++ escapes are undone. Quote, dollar and backtick
    // each get a backslash, which the file's own string escaping doubles to two. A backslash
    // becomes four, and % becomes %% even in a bare path. A blank, an apostrophe or a parenthesis
    // only adds the quotes.
    struct { const char* path; const char* exec; } cases[] = {
        { "/opt/veska-1.0/veska", "Exec=/opt/veska-1.0/veska %f" },
        { "/opt/a'b/veska", "Exec=\"/opt/a'b/veska\" %f" },
        { "/opt/a(b)/veska", "Exec=\"/opt/a(b)/veska\" %f" },
        { "/opt/my tools/veska", "Exec=\"/opt/my tools/veska\" %f" },
        { "/opt/a\"b/veska", "Exec=\"/opt/a\\\\\"b/veska\" %f" },
        { "/opt/$HOME;`id`/veska", "Exec=\"/opt/\\\\$HOME;\\\\`id\\\\`/veska\" %f" },
        { "/opt/back\\slash/veska", "Exec=\"/opt/back\\\\\\\\slash/veska\" %f" },
        { "/opt/100%/veska", "Exec=/opt/100%%/veska %f" },
    };
    for (const auto& c : cases) {
        // The entry is removed each round, since a second Add would be refused as existing.
        std::remove(EntryFile().c_str());
        ASSERT_NE(Add(c.path), NULLHANDLE) << c.path;
        EXPECT_EQ(Line(ReadFile(EntryFile()), "Exec"), c.exec) << c.path;
    }
}

TEST_F(DesktopTest, IconGivenOrBesideTheProgram)
{
    // Without an icon argument, veska.png beside the program named veska is used; the program file
    // itself is never created.
    MakeDir(dir / "prog");
    WriteFile(dir / "prog/veska.png", "png");
    ASSERT_NE(Add((dir / "prog/veska").c_str()), NULLHANDLE);
    EXPECT_EQ(Line(ReadFile(EntryFile()), "Icon"), "Icon=" + (dir / "prog/veska.png"));
    std::remove(EntryFile().c_str());
    ASSERT_NE(Add((dir / "prog/veska").c_str(), "/usr/share/icons/veska.svg"), NULLHANDLE);
    EXPECT_EQ(Line(ReadFile(EntryFile()), "Icon"), "Icon=/usr/share/icons/veska.svg");
}

TEST_F(DesktopTest, AddProgramNeedsAProgramAndTheUserProfile)
{
    // An empty executable and the system profile are both refused, and neither leaves an entry
    // behind.
    EXPECT_EQ(Add(""), NULLHANDLE);
    PROGDETAILS details = {};
    details.pszExecutable = "/opt/veska/veska";
    EXPECT_EQ(PrfAddProgram(HINI_SYSTEMPROFILE, &details, NULLHANDLE), NULLHANDLE);
    EXPECT_FALSE(Exists(EntryFile()));
}

// ---------------------------------------------------------------------------------------------
// The installation ships its own entry (the package's /usr/share/applications/<id>); when that
// entry starts the very program being installed, the user gets no second entry and the ZIP
// association names the shipped one, so nothing of the user's outlives the package pointing
// at a missing program.
class ShippedEntryTest : public DesktopTest {
protected:
    void SetUp() override
    {
        // Three executables: prog/veska is the one installed, my prog puts a blank in the path,
        // and other is a different program. bin/veska links to prog/veska, and bin comes first on
        // PATH, so both a bare name and the link resolve to prog/veska.
        MakeDir(dir / "prog");
        WriteFile(dir / "prog/veska", "#!/bin/sh\n", 0755);
        MakeDir(dir / "my prog");
        WriteFile(dir / "my prog/veska", "#!/bin/sh\n", 0755);
        MakeDir(dir / "other");
        WriteFile(dir / "other/veska", "#!/bin/sh\n", 0755);
        MakeDir(dir / "bin");
        ASSERT_EQ(symlink("../prog/veska", (dir / "bin/veska").c_str()), 0);
        MakeDir(dir / "share/applications");
        MakeDir(dir / "data/applications");
    }

    // Writes an entry under the fixed shipped id in where/applications, with body giving Exec and
    // any further lines. "share" is on XDG_DATA_DIRS, while "data" is the user's data directory,
    // where EntryFile also lives.
    void Ship(const std::string& where, const std::string& body)
    {
        WriteFile(dir / (where + "/applications/" + prfShippedDesktopFileId),
                  "[Desktop Entry]\nType=Application\nName=VESKA\n" + body);
    }

    // Returns the value after "application/zip=" (16 characters) up to its ';', or (none) when
    // there is no such line.
    std::string Association()
    {
        std::string text = ReadFile(MimeApps());
        size_t at = text.find("application/zip=");
        return at == std::string::npos ? "(none)" : text.substr(at + 16, text.find(';', at) - at - 16);
    }

    // For each test, the system data directories point at dir/share, and dir/bin comes first on
    // PATH.
    ScopedEnv dataDirs{ "XDG_DATA_DIRS", dir / "share" };
    ScopedEnv path{ "PATH", (dir / "bin") + ":/usr/bin:/bin" };
};

TEST_F(ShippedEntryTest, TheShippedEntryForTheSameProgramIsUsedAndNoUserEntryIsWritten)
{
    const std::string program = dir / "prog/veska";
    // Each shipped Exec resolves to the installed program: by absolute path, through the link, as
    // a bare name on PATH, quoted with a blank, from the user's data directory with blanks around
    // '=', or with another group's Exec after it.
    struct { const char* name; std::string where, body, installed; } cases[] = {
        { "absolute Exec", "share", "Exec=" + program + " %f\n", program },
        { "Exec through a link", "share", "Exec=" + (dir / "bin/veska") + " %f\n", program },
        { "bare name on PATH", "share", "Exec=veska %f\nTryExec=veska\n", program },
        { "quoted path with a blank", "share", "Exec=\"" + (dir / "my prog/veska") + "\" %f\n", dir / "my prog/veska" },
        { "in the user's data directory", "data", "Exec = " + program + " %f\n", program },
        { "other groups first", "share", "Exec=" + program + "\n[Desktop Action New]\nExec=/x\n", program },
    };
    for (const auto& c : cases) {
        // Both locations are cleared each round, so only this case's shipped entry can be found.
        std::remove((dir / "share/applications/" + prfShippedDesktopFileId).c_str());
        std::remove((dir / "data/applications/" + prfShippedDesktopFileId).c_str());
        Ship(c.where, c.body);
        EXPECT_NE(Add(c.installed.c_str()), NULLHANDLE) << c.name << ": " << PmLastErrorText();
        EXPECT_FALSE(Exists(EntryFile())) << c.name;
        // The association is written after Add and must name the shipped id, not veska.desktop.
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "PM_ASSOC_FILTER", "*.ZIP", c.installed.c_str())) << c.name;
        EXPECT_EQ(Association(), prfShippedDesktopFileId) << c.name;
    }
}

TEST_F(ShippedEntryTest, AnotherProgramOrAHiddenEntryGetsTheUsersOwnEntry)
{
    const std::string program = dir / "prog/veska";
    // Each case gives cause for a user entry: another or missing program, Hidden=true, no Exec, or
    // an Exec that belongs to an action group rather than to [Desktop Entry].
    struct { const char* name; std::string where, body; } cases[] = {
        { "Exec names another program", "share", "Exec=" + (dir / "other/veska") + " %f\n" },
        { "Exec names a missing program", "share", "Exec=/nonexistent/veska %f\n" },
        { "hidden by the user", "share", "Hidden=true\nExec=" + program + " %f\n" },
        { "no Exec", "share", "" },
        { "Exec outside the entry group", "share", "[Desktop Action New]\nExec=" + program + "\n" },
    };
    for (const auto& c : cases) {
        std::remove(EntryFile().c_str());
        // The association file is removed too, so each round's result comes from that round alone.
        std::remove(MimeApps().c_str());
        std::remove((dir / "share/applications/" + prfShippedDesktopFileId).c_str());
        Ship(c.where, c.body);
        EXPECT_NE(Add(program.c_str()), NULLHANDLE) << c.name << ": " << PmLastErrorText();
        EXPECT_TRUE(Exists(EntryFile())) << c.name;
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "PM_ASSOC_FILTER", "*.ZIP", program.c_str())) << c.name;
        EXPECT_EQ(Association(), "veska.desktop") << c.name;
    }
}

TEST_F(ShippedEntryTest, TheUsersCopyUnderTheShippedIdHidesTheSystemOne)
{
    const std::string program = dir / "prog/veska";
    Ship("share", "Exec=" + program + " %f\n");
    // The user's copy under the same id starts another program, so it is what the desktop would
    // run for that id.
    Ship("data", "Exec=" + (dir / "other/veska") + " %f\n");
    EXPECT_NE(Add(program.c_str()), NULLHANDLE);
    EXPECT_TRUE(Exists(EntryFile())) << "the desktop would start another program through the shipped id";
}

// ---------------------------------------------------------------------------------------------
struct MimeCase { const char* name; const char* before; const char* after; };   // before null: no file

TEST_F(DesktopTest, ZipAssociationSetsTheDefaultAndKeepsEverythingElse)
{
    // Cases: create the file; append a section after the others, separated by a blank line;
    // replace only the zip line in [Default Applications], dropping the blanks around '=' and
    // leaving [Added Associations] alone; and insert directly under an existing header, adding the
    // final newline the file lacked.
    const MimeCase cases[] = {
        { "no file", nullptr,
          "[Default Applications]\napplication/zip=veska.desktop;\n" },
        { "other sections only", "[Added Associations]\ntext/plain=gedit.desktop;\n",
          "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\napplication/zip=veska.desktop;\n" },
        { "replaces only the default",
          "[Default Applications]\ntext/plain=gedit.desktop;\napplication/zip = ark.desktop;\n"
          "[Added Associations]\napplication/zip=ark.desktop;\n",
          "[Default Applications]\ntext/plain=gedit.desktop;\napplication/zip=veska.desktop;\n"
          "[Added Associations]\napplication/zip=ark.desktop;\n" },
        { "adds under the header",
          "# mine\n[Default Applications]\ntext/plain=a.desktop;\n[Other]\nx=y",
          "# mine\n[Default Applications]\napplication/zip=veska.desktop;\ntext/plain=a.desktop;\n[Other]\nx=y\n" },
    };
    for (const MimeCase& c : cases) {
        std::remove(MimeApps().c_str());
        if (c.before) {
            MakeDir(dir / "config");
            WriteFile(MimeApps(), c.before);
        }
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "PM_ASSOC_FILTER", "*.ZIP", "/opt/veska/veska"))
            << c.name << ": " << PmLastErrorText();
        EXPECT_EQ(ReadFile(MimeApps()), c.after) << c.name;
    }
    using namespace std::string_literals;
    // The value is also kept in the profile and comes back with its terminating zero byte, hence
    // the s literal ending in \0.
    EXPECT_EQ(Read(HINI_PROFILE, "PM_ASSOC_FILTER", "*.ZIP"), "/opt/veska/veska\0"s);
}

TEST_F(DesktopTest, OtherProfileStringsLeaveTheDesktopAlone)
{
    // A different pattern, or a different application name, leaves mimeapps.list uncreated.
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "PM_ASSOC_FILTER", "*.TXT", "/opt/veska/veska"));
    ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "VESKA", "*.ZIP", "/opt/veska/veska"));
    EXPECT_FALSE(Exists(MimeApps()));
}

TEST_F(DesktopTest, AnAssociationThatCannotBeWrittenIsAFailureWithItsReason)
{
    // A directory in place of mimeapps.list makes the write fail, and the error text must name the
    // file.
    MakeDir(MimeApps());
    EXPECT_FALSE(PrfWriteProfileString(HINI_USERPROFILE, "PM_ASSOC_FILTER", "*.ZIP", "/opt/veska/veska"));
    EXPECT_EQ(PmLastErrorId(), ULONG(PMERR_INI_WRITE_FAILED));
    EXPECT_NE(std::string(PmLastErrorText()).find("mimeapps.list"), std::string::npos) << PmLastErrorText();
}

}  // namespace
