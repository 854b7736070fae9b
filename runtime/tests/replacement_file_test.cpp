// Files put in their place whole: the temporary made exclusively beside the target and never
// through a link, removed on every way out, the earlier file whole when a write fails (a
// full disk, as a file-size limit makes it in a child process), and the leftovers of killed
// runs removed by their name and dead process, never those of a live run.
#include "runtime/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/pdf.h"
#include "runtime/system_errors.h"
#include "runtime/textfile.h"
#include "testkit/testkit.h"

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string host_part() {
    char buf[256] = {};
    gethostname(buf, sizeof buf - 1);
    std::string out;
    for (const char* c = buf; *c; ++c)
        out += ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))
                   ? *c
                   : '_';
    return out.empty() ? "equipo" : out;
}

// A process number nobody has now: a child's, once it ended.
pid_t dead_pid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Runs `body` in a child that may not write a file past `bytes` (as on a full disk); gives
// what the child returned (0-255).
int with_file_limit(rlim_t bytes, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
            bytes, bytes
        };
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

TEST(ReplacementFile, TheTargetChangesWholeOrNotAtAll) {
    testkit::TempDir dir;
    const std::string target = dir.file("pila.txt");
    std::ofstream(target) << "el archivo anterior\n";
    {
        // Made beside the target, private while written; nothing there until committed.
        rt::ReplacementFile f;
        ASSERT_TRUE(f.open(target)) << f.error();
        EXPECT_EQ(std::filesystem::path(f.temporary()).parent_path().string(), dir.path());
        struct stat st {};
        ASSERT_EQ(stat(f.temporary().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_TRUE(f.write("a medias", 8));
        // Ended without commit (a failure, a halt): the temporary goes, the old file stays.
    }
    EXPECT_EQ(read(target), "el archivo anterior\n");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"pila.txt"});
    std::string why;
    ASSERT_TRUE(rt::write_whole_file(target, "nuevo\n", why)) << why;
    EXPECT_EQ(read(target), "nuevo\n");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"pila.txt"});
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~static_cast<unsigned>(mask));
    // A folder that is not there: the reason in Spanish.
    EXPECT_FALSE(rt::write_whole_file(dir.file("no/hay/pila.txt"), "x", why));
    EXPECT_NE(why.find("no se pudo crear el archivo " + dir.file("no/hay/pila.txt") +
                       ": no existe el archivo o la carpeta"),
              std::string::npos)
        << why;
}

TEST(ReplacementFile, ALinkAtTheTargetIsReplacedNeverFollowed) {
    testkit::TempDir dir;
    const std::string elsewhere = dir.file("de-otro.txt");
    std::ofstream(elsewhere) << "de otro usuario\n";
    const std::string target = dir.file("pila.txt");
    std::filesystem::create_symlink(elsewhere, target);
    std::string why;
    ASSERT_TRUE(rt::write_whole_file(target, "PILA\n", why)) << why;
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(read(target), "PILA\n");
    EXPECT_EQ(read(elsewhere), "de otro usuario\n");
}

TEST(ReplacementFile, LeftoversOfKilledRunsGoThoseOfLiveRunsStay) {
    testkit::TempDir dir;
    const std::string target = dir.file("pila.txt");
    const std::string host = host_part();
    const pid_t dead = dead_pid();
    const std::vector<std::string> of_dead = {
        ".pila.txt." + host + "-" + std::to_string(dead) + ".abcdefgh.parcial",
        ".pila.txt." + host + "-" + std::to_string(dead) + ".abcdefgh.parcial.png",
        // What the PILA export of earlier builds left.
        "pila.txt." + std::to_string(dead) + ".parcial"};
    const std::vector<std::string> kept = {
        // This process's and a live one's (the first process's), another host's, another
        // file's, and names that only look alike.
        ".pila.txt." + host + "-" + std::to_string(getpid()) + ".abcdefgh.parcial",
        ".pila.txt." + host + "-1.abcdefgh.parcial",
        ".pila.txt.otro_equipo-" + std::to_string(dead) + ".abcdefgh.parcial",
        ".otro.txt." + host + "-" + std::to_string(dead) + ".abcdefgh.parcial",
        ".pila.txt." + host + "-" + std::to_string(dead) + ".abcdefgh",
        "pila.txt.1x.parcial",
        "pila.txt"};
    for (const std::string& n : of_dead) std::ofstream(dir.file(n)) << "parcial\n";
    for (const std::string& n : kept) std::ofstream(dir.file(n)) << "parcial\n";
    // A link under a dead run's name is not a file of this user's to remove.
    const std::string link = ".pila.txt." + host + "-" + std::to_string(dead) + ".zzzzzzzz.parcial";
    std::filesystem::create_symlink(dir.file("pila.txt"), dir.file(link));

    EXPECT_EQ(rt::remove_leftovers(target), 3);
    std::vector<std::string> expected = kept;
    expected.push_back(link);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(dir.path()), expected);
}

TEST(ReplacementFile, AFullDiskLeavesThePdfAndTheFileBeforeWholeAndSaysWhy) {
    testkit::TempDir dir;
    const std::string pdf = dir.file("desprendibles.pdf");
    const std::string text = dir.file("archivo.txt");
    std::vector<std::string> lines;
    for (int i = 0; i < 4000; ++i) lines.push_back("Línea " + std::to_string(i) + " del informe");
    {
        rt::PdfDocument whole(pdf);
        whole.page(lines);
        ASSERT_TRUE(whole.finish()) << whole.error();
    }
    const std::string before = read(pdf);
    ASSERT_GT(before.size(), 40000u);
    std::ofstream(text) << "el archivo anterior\n";
    const std::string message = dir.file("why.txt");
    // 16 KiB may be written, then the disk is full.
    const int status = with_file_limit(16384, [&] {
        rt::PdfDocument cut(pdf);
        cut.page(lines);
        cut.page(lines);
        const bool pdf_written = cut.finish();
        std::string why;
        const bool text_written = rt::write_whole_file(text, std::string(40000, 'x'), why);
        std::ofstream(message) << cut.error() << "\n" << why << "\n";
        return (pdf_written ? 1 : 0) + (text_written ? 2 : 0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(pdf), before);
    EXPECT_EQ(read(text), "el archivo anterior\n");
    const std::string why = read(message);
    EXPECT_NE(why.find("no se pudo escribir el documento: el archivo pasa del tamaño que se "
                       "permite"),
              std::string::npos)
        << why;
    EXPECT_NE(why.find("no se pudo escribir el archivo " + text +
                       ": el archivo pasa del tamaño que se permite"),
              std::string::npos)
        << why;
    EXPECT_EQ(why.find("error while writing"), std::string::npos) << why;
    EXPECT_EQ(entries(dir.path()),
              (std::vector<std::string>{"archivo.txt", "desprendibles.pdf", "why.txt"}));
}

// The platform's errors the office reads, in Spanish: the runtime's texts for its codes, the
// operating system's reasons, and a file that cannot be opened.
TEST(PlatformErrors, ReadInSpanish) {
    EXPECT_EQ(rt::error_text_for(rt::kAccessDenied), "acceso denegado");
    EXPECT_EQ(rt::error_text_for(rt::kFileSystemError), "error del sistema de archivos");
    EXPECT_EQ(rt::system_error_text(EROFS), "el sistema de archivos es de solo lectura");
    EXPECT_EQ(rt::system_error_text(ENOSPC), "no queda espacio en el disco");
    EXPECT_EQ(rt::system_error_text(0), "error desconocido del sistema");
    testkit::TempDir dir;
    rt::TextFile f(100, rt::Clip::On);
    f.set_name(dir.file("no-existe.txt"));
    EXPECT_FALSE(f.open());
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
    EXPECT_EQ(rt::error_text(), "no se encontró el archivo");
}

}  // namespace
