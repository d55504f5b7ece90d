// A child program for the runner's tests: prints crafted output and ends as asked.
// Used as `testchild <command> [arguments]`, or as a command processor: `testchild /C "<line>"`.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            std::exit(3);
        done += static_cast<std::size_t>(n);
    }
}

// "\r", "\n", "\\" and "\xNN" escapes, so a test names any byte sequence in one word.
std::string Unescape(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            bytes += text[i];
            continue;
        }
        char c = text[++i];
        if (c == 'r')
            bytes += '\r';
        else if (c == 'n')
            bytes += '\n';
        else if (c == 'x' && i + 2 < text.size() + 1) {
            bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            bytes += c;
    }
    return bytes;
}

std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

[[noreturn]] void PrintForever()
{
    for (long i = 1;; ++i) {
        WriteAll(1, "endless " + std::to_string(i) + "\n");
        if (i % 100 == 0)
            usleep(1000);
    }
}

// Commands, each followed by its arguments; several may follow one another.
int Run(const std::vector<std::string>& words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        auto next = [&]() { return i + 1 < words.size() ? words[++i] : std::string(); };
        if (w == "out") {
            WriteAll(1, Unescape(next()));
        } else if (w == "err") {
            WriteAll(2, Unescape(next()));
        } else if (w == "repeat") {
            std::string what = Unescape(next());
            int count = std::stoi(next());
            std::string text;
            for (int n = 0; n < count; ++n)
                text += what;
            WriteAll(1, text);
        } else if (w == "lines") {
            WriteAll(1, NumberedLines(std::stoi(next())));
        } else if (w == "exit") {
            return std::stoi(next());
        } else if (w == "signal") {
            std::raise(std::stoi(next()));
        } else if (w == "forever") {
            PrintForever();
        } else if (w == "tree") {
            // A grandchild that would run on for good, holding the output pipe; it writes
            // its process id to the named file so that a test can see it ended.
            std::string path = next();
            std::string partial = path + ".part";
            if (fork() == 0) {
                if (FILE* f = std::fopen(partial.c_str(), "w")) {
                    std::fprintf(f, "%d\n", static_cast<int>(getpid()));
                    std::fclose(f);
                    std::rename(partial.c_str(), path.c_str());
                }
                PrintForever();
            }
            // Go on only once the grandchild is known, so a test can look for it afterwards.
            for (int tries = 0; tries < 2000 && access(path.c_str(), F_OK) != 0; ++tries)
                usleep(1000);
        } else if (w == "tidy") {
            // Asked to end, it leaves the named file behind as the sign that it could tidy up;
            // NAME.ready says that it is listening.
            static std::string marker;
            marker = next();
            std::signal(SIGTERM, [](int) {
                if (FILE* f = std::fopen(marker.c_str(), "w"))
                    std::fclose(f);
                _exit(30);
            });
            if (FILE* f = std::fopen((marker + ".ready").c_str(), "w"))
                std::fclose(f);
        } else if (w == "sleep") {
            usleep(static_cast<useconds_t>(std::stoi(next())) * 1000);
        } else {
            std::fprintf(stderr, "testchild: unknown command %s\n", w.c_str());
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words;
    if (argc >= 2 && std::strcmp(argv[1], "/C") == 0) {
        std::istringstream line(argc >= 3 ? argv[2] : "");
        std::string word;
        bool first = true;
        while (line >> word) {
            if (!first)   // the first word names the program, as a command processor's would
                words.push_back(word);
            first = false;
        }
    } else {
        for (int i = 1; i < argc; ++i)
            words.emplace_back(argv[i]);
    }
    return Run(words);
}
