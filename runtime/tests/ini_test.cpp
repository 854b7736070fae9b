/*
 * Checks reading and writing of INI files through the file itself: a test writes raw bytes, runs
 * an update or a fetch, then compares the bytes on disk, the value read back and the runtime's
 * error state. The fixture gives each test its own folder and a path where no file exists yet. The
 * error state outlives single calls, so tests clear or seed it before the call whose outcome they
 * check. Encoding, comments, line ends, refused input, folder permissions and writers on several
 * threads are covered.
 */
#include "runtime/ini.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "runtime/errors.h"
#include "runtime/text.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a new folder, a path inside it and a cleared error state. The INI file is not
// created here, so a test that needs one calls write_file or update first.
class IniTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "ini_test_XXXXXX").string();
        // mkdtemp replaces the six X's inside the string itself, so tmpl holds the real folder
        // name only after this call.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        dir_ = tmpl;
        path_ = (dir_ / "nomina.ini").string();
        rt::clear_error();
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken away the write permission, without which an ordinary user could
        // not delete the folder's contents. The error_code forms keep a failed cleanup from
        // throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    void write_file(const std::string& text) const {
        // Binary mode here and in read_file keeps line ends and non-UTF-8 bytes exactly as given,
        // which the byte comparisons rely on.
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string read_file() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    std::string path_;
};

// A file written by an older tool in Windows-1252 reads as UTF-8 ("PEÑA", not a stand-in
// character), keeps its encoding when a key is written, and a file that is neither is refused
// with the reason, the default given.
TEST_F(IniTest, AWindows1252FileReadsAsUtf8AndKeepsItsEncoding) {
    // The literals are split after \xD1 and \xC1 because a hex escape takes in all hex digits that
    // follow, and the next letter, A, is one.
    write_file(
        "[Configuraci\xF3n]\r\nNombre=PE\xD1"
        "A\r\nOtro=PE\xC1"
        "A\r\n");
    rt::IniFile ini;
    ini.init(path_);
    EXPECT_EQ(ini.fetch("CONFIGURACIÓN", "Nombre"), "PEÑA");
    EXPECT_EQ(ini.fetch("Configuración", "Otro"), "PEÁA");
    ASSERT_TRUE(ini.update("Configuración", "Ciudad", "Bogotá €"));
    const std::string bytes = read_file();
    // The new value must be on disk in the file's encoding: á as the byte E1 and € as 80. The D1
    // of the old value has to survive the same rewrite.
    EXPECT_NE(bytes.find("Bogot\xE1 \x80"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("PE\xD1"
                         "A"),
              std::string::npos)
        << bytes;
    EXPECT_FALSE(rt::is_utf8(bytes));
    EXPECT_EQ(ini.fetch("Configuración", "Ciudad"), "Bogotá €");
    // A character Windows-1252 lacks cannot go into that file: refused, the file kept.
    EXPECT_FALSE(ini.update("Configuración", "Nombre", "東京"));
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
    EXPECT_NE(rt::driver_message().find("Windows-1252"), std::string::npos) << rt::driver_message();
    EXPECT_EQ(read_file(), bytes);

    // Byte 81 has no character in Windows-1252 and is not valid UTF-8 here either, so the file
    // fits neither encoding. The reason must name the byte, and an update must leave the file as
    // it was.
    write_file("[S]\nK=caf\x81\n");
    rt::clear_error();
    EXPECT_EQ(ini.fetch("S", "K", "def"), "def");
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
    EXPECT_NE(rt::driver_message().find("0x81"), std::string::npos) << rt::driver_message();
    EXPECT_FALSE(ini.update("S", "K", "x"));
    EXPECT_EQ(read_file(), "[S]\nK=caf\x81\n");
}

TEST_F(IniTest, MissingFileSectionOrKeyGivesTheDefault) {
    rt::IniFile ini;
    ini.init(path_);
    EXPECT_EQ(ini.fetch("Nomina", "Ruta", "C:\\nomina"), "C:\\nomina");
    EXPECT_EQ(ini.fetch("Nomina", "Ruta"), "");
    EXPECT_FALSE(ini.has_key("Nomina", "Ruta"));
    EXPECT_FALSE(fs::exists(path_)) << "reading must not create the file";
    EXPECT_EQ(rt::error_code(), 0) << "a missing file is not an error";

    write_file("[Nomina]\nRuta=/srv/nomina\n");
    // A section that is absent, a key that is absent from an existing section, and a key looked
    // for under the empty section name: the last must not find the Ruta that stands under
    // [Nomina].
    struct Case {
        const char* section;
        const char* key;
    } cases[] = {{"Empresa", "Ruta"}, {"Nomina", "Periodo"}, {"", "Ruta"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.fetch(c.section, c.key, "dflt"), "dflt");
        EXPECT_FALSE(ini.has_key(c.section, c.key));
    }
    EXPECT_EQ(ini.fetch("Nomina", "Ruta", "dflt"), "/srv/nomina");
}

TEST_F(IniTest, UpdateCreatesTheFileAndFetchReadsItBack) {
    rt::IniFile ini;
    ini.init(path_, 1, 2);
    EXPECT_EQ(ini.path(), path_);
    // An error is planted first so that the zero checked after the update shows that the write
    // cleared it, not that nothing had set it.
    rt::set_error(rt::kFileNotFound);
    ASSERT_TRUE(ini.update("Nomina", "Ciudad", "Bogotá D.C. – Año 2024 ñ"));
    EXPECT_EQ(rt::error_code(), 0) << "a successful write clears the error state";
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_EQ(ini.fetch("Nomina", "Ciudad"), "Bogotá D.C. – Año 2024 ñ");

    // An empty value is a key that exists: it does not give the default.
    ASSERT_TRUE(ini.update("Nomina", "Sufijo", ""));
    EXPECT_TRUE(ini.has_key("Nomina", "Sufijo"));
    EXPECT_EQ(ini.fetch("Nomina", "Sufijo", "dflt"), "");

    // Overwriting keeps one key.
    ASSERT_TRUE(ini.update("Nomina", "Ciudad", "Medellín"));
    EXPECT_EQ(ini.fetch("Nomina", "Ciudad"), "Medellín");
    // Looks at the raw text as well, since fetch would not show an old value left behind on a
    // second line.
    const std::string text = read_file();
    EXPECT_EQ(text.find("Bogotá"), std::string::npos) << text;
}

TEST_F(IniTest, SectionsAndKeysCompareWithoutCase) {
    rt::IniFile ini;
    ini.init(path_);
    struct Case {
        const char* written_section;
        const char* written_key;
        const char* read_section;
        const char* read_key;
    } cases[] = {
        {"Nomina", "Ruta", "NOMINA", "ruta"},
        {"nomina", "RUTA", "NoMiNa", "Ruta"},
        {"Configuración", "Año", "CONFIGURACIÓN", "AÑO"},
        {"ÑANDÚ", "ÁÉÍÓÚÜ", "ñandú", "áéíóúü"},
        {" Nomina ", "Ruta  ", "Nomina", "ruta"},  // blanks around names are not part of them
    };
    // Numbers the values so that each row writes a different one; a read that finds the value of
    // an earlier row then fails.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.written_section) + "/" + c.written_key);
        const std::string value = "valor " + std::to_string(++n);
        ASSERT_TRUE(ini.update(c.written_section, c.written_key, value));
        EXPECT_EQ(ini.fetch(c.read_section, c.read_key), value);
        EXPECT_TRUE(ini.has_key(c.read_section, c.read_key));
    }
    // All the spellings of [Nomina] Ruta were one key, rewritten in place.
    rt::IniFile other;
    other.init(path_);
    // Rows 1, 2 and 5 write the same key under different spellings, so the value of row 5 is the
    // one left.
    EXPECT_EQ(other.fetch("nomina", "ruta"), "valor 5");
    std::string text = read_file();
    // Lowercases the text so that any spelling of the names is counted. The words searched for are
    // plain ASCII, so going byte by byte is enough.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const auto count = [&text](const std::string& word) {
        size_t n = 0;
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count("[nomina]"), 1u) << text;
    EXPECT_EQ(count("ruta"), 1u) << text;
    // Letters that merely look alike are not folded together.
    EXPECT_FALSE(ini.has_key("CONFIGURACION", "ANO"));
}

TEST_F(IniTest, UpdateKeepsOtherSectionsKeysAndComments) {
    write_file(
        "; Parametros de la nomina\n"
        "[Empresa]\n"
        "NIT=900123456\n"
        "; razon social registrada\n"
        "Nombre=Comercial Andina S.A.S.\n"
        "\n"
        "[Nomina]\n"
        "Periodo=Quincenal\n"
        "Ruta=/srv/nomina\n"
        "\n"
        "; fin de los parametros\n");
    rt::IniFile ini;
    ini.init(path_);
    // The names are given in lower case, but the order checks below look for "[Nomina]" and
    // "Periodo": an update changes the value and keeps the spelling already in the file.
    ASSERT_TRUE(ini.update("nomina", "periodo", "Mensual"));
    ASSERT_TRUE(ini.update("Nomina", "Banco", "Bancolombia"));
    ASSERT_TRUE(ini.update("Seguridad Social", "Operador", "PILA"));

    EXPECT_EQ(ini.fetch("Empresa", "NIT"), "900123456");
    EXPECT_EQ(ini.fetch("Empresa", "Nombre"), "Comercial Andina S.A.S.");
    EXPECT_EQ(ini.fetch("Nomina", "Periodo"), "Mensual");
    EXPECT_EQ(ini.fetch("Nomina", "Ruta"), "/srv/nomina");
    EXPECT_EQ(ini.fetch("Nomina", "Banco"), "Bancolombia");
    EXPECT_EQ(ini.fetch("Seguridad Social", "Operador"), "PILA");

    const std::string text = read_file();
    SCOPED_TRACE(text);
    const auto comment1 = text.find("; Parametros de la nomina");
    const auto empresa = text.find("[Empresa]");
    const auto comment2 = text.find("; razon social registrada");
    const auto nombre = text.find("Nombre");
    const auto nomina = text.find("[Nomina]");
    const auto periodo = text.find("Periodo");
    const auto ruta = text.find("Ruta");
    const auto banco = text.find("Banco");
    const auto seguridad = text.find("[Seguridad Social]");
    const auto fin = text.find("; fin de los parametros");
    // Comments survive, and everything keeps its place; new keys go after the old.
    ASSERT_NE(comment1, std::string::npos);
    ASSERT_NE(comment2, std::string::npos);
    EXPECT_LT(comment1, empresa);
    EXPECT_LT(empresa, comment2);
    EXPECT_LT(comment2, nombre);
    EXPECT_LT(nombre, nomina);
    EXPECT_LT(nomina, periodo);
    EXPECT_LT(periodo, ruta);
    // Banco is new, so it goes at the end of its own section, after Ruta and before the section
    // added next.
    EXPECT_LT(ruta, banco);
    EXPECT_LT(banco, seguridad);
    // The comment that closes the file belongs to no key; a new section goes in ahead of it.
    EXPECT_LT(seguridad, fin);
    EXPECT_EQ(text.find("Quincenal"), std::string::npos);
}

// Comments that no section or key follows are the easiest to lose on a rewrite.
TEST_F(IniTest, CommentsWithNoEntryAfterThemAreKeptOnce) {
    // Each text has comments that stand at the end or in a file without any section, so a rewrite
    // has no following entry to attach them to. The comments are listed in file order, which the
    // loop below depends on.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> comments;
    } cases[] = {
        {"after the last key", "[Nomina]\nRuta=/srv\n; fin\n", {"; fin"}},
        {"several, with blank lines",
         "[Nomina]\nRuta=/srv\n\n; uno\n\n# dos\n\n",
         {"; uno", "# dos"}},
        {"a file of comments only",
         "; Configuracion de la nomina\n; no editar\n",
         {"; Configuracion de la nomina", "; no editar"}},
        {"comments only, in paragraphs", "; uno\n\n; dos\n", {"; uno", "; dos"}},
        {"windows line ends", "[Nomina]\r\nRuta=/srv\r\n; fin\r\n", {"; fin"}},
        {"with a byte order mark", "\xEF\xBB\xBF; solo\n", {"; solo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(c.text);
        rt::IniFile ini;
        ini.init(path_);
        // Rewriting again and again must neither lose nor repeat them.
        for (const char* value : {"/a", "/b", "/b"}) {
            ASSERT_TRUE(ini.update("Nomina", "Ruta", value));
            ASSERT_TRUE(ini.update("Otra", "Clave", value));
        }
        const std::string text = read_file();
        SCOPED_TRACE(text);
        // Carries the position of the last comment found, so each one must start at or after the
        // one before it.
        size_t previous = 0;
        for (const auto& comment : c.comments) {
            const auto at = text.find(comment);
            ASSERT_NE(at, std::string::npos) << comment;
            EXPECT_EQ(text.find(comment, at + 1), std::string::npos) << comment << " repeated";
            EXPECT_GE(at, previous) << "comments keep their order";
            previous = at;
        }
        EXPECT_EQ(ini.fetch("Nomina", "Ruta"), "/b");
        EXPECT_EQ(ini.fetch("Otra", "Clave"), "/b");
    }
}

// The same bound object must see the file's current contents on each read, including its removal,
// after which the default comes back. A cached copy would fail here.
TEST_F(IniTest, FetchRereadsTheFileEveryTime) {
    rt::IniFile ini;
    ini.init(path_);
    write_file("[Nomina]\nPeriodo=Quincenal\n");
    EXPECT_EQ(ini.fetch("Nomina", "Periodo"), "Quincenal");
    write_file("[Nomina]\nPeriodo=Mensual\n");  // another process edits the file
    EXPECT_EQ(ini.fetch("Nomina", "Periodo"), "Mensual");
    fs::remove(path_);
    EXPECT_EQ(ini.fetch("Nomina", "Periodo", "dflt"), "dflt");
}

TEST_F(IniTest, ReadsWindowsLineEndsAndKeepsAByteOrderMark) {
    // Ruta has blanks on both sides of the equals sign and one before the line end; the value read
    // must hold neither those nor the carriage return.
    write_file("\xEF\xBB\xBF[Nomina]\r\nPeriodo=Quincenal\r\nRuta = C:\\Nomina\\Datos \r\n");
    rt::IniFile ini;
    ini.init(path_);
    EXPECT_EQ(ini.fetch("Nomina", "Periodo"), "Quincenal");
    EXPECT_EQ(ini.fetch("Nomina", "Ruta"), "C:\\Nomina\\Datos");
    ASSERT_TRUE(ini.update("Nomina", "Periodo", "Mensual"));
    const std::string text = read_file();
    // rfind with position 0 can match only at the start of the text, so this asks whether the file
    // begins with the mark.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "the byte order mark is kept";
    EXPECT_EQ(text.find("\xEF\xBB\xBF", 1), std::string::npos) << "and not doubled";
    EXPECT_EQ(ini.fetch("Nomina", "Periodo"), "Mensual");
    EXPECT_EQ(ini.fetch("Nomina", "Ruta"), "C:\\Nomina\\Datos");
}

TEST_F(IniTest, UnwritablePathFailsWithTheErrorState) {
    fs::create_directory(dir_ / "carpeta");
    // The first path lies in a folder that does not exist, the second is itself a folder. Both
    // give the same runtime code, so the system's own message is what tells them apart.
    struct Case {
        std::string path;
        int code;
        std::string words;
    } cases[] = {
        {(dir_ / "no-existe" / "nomina.ini").string(), rt::kFileSystemError,
         std::system_category().message(ENOENT)},
        {(dir_ / "carpeta").string(), rt::kFileSystemError, std::system_category().message(EISDIR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        rt::IniFile ini;
        ini.init(c.path);
        rt::clear_error();
        EXPECT_FALSE(ini.update("Nomina", "Ruta", "/srv"));
        EXPECT_EQ(rt::error_code(), c.code);
        EXPECT_EQ(rt::driver_message(), c.words);
        EXPECT_EQ(ini.fetch("Nomina", "Ruta", "dflt"), "dflt");
    }
    // A file that exists but cannot be read says so; it still gives the default.
    rt::IniFile folder;
    // Unlike a missing file, which leaves the error code at 0, a folder in the file's place must
    // set it even though fetch returns the default.
    folder.init((dir_ / "carpeta").string());
    rt::clear_error();
    EXPECT_EQ(folder.fetch("Nomina", "Ruta", "dflt"), "dflt");
    EXPECT_EQ(rt::error_code(), rt::kFileSystemError);
}

// What an update of `path` leaves in the error state ("<code> <driver message>"), done by
// an ordinary user: as root (CI runs as root) it is done in a child process that has given
// up root for the unprivileged user "nobody", since root may write to any folder.
std::string update_outcome_as_ordinary_user(const std::string& path) {
    // Reads the error state in the same process that made the update; the child's copy of it is
    // not visible to the parent, so the outcome travels as text.
    auto attempt = [&path] {
        rt::IniFile ini;
        ini.init(path);
        const bool ok = ini.update("Nomina", "Ruta", "/srv");
        return std::string(ok ? "updated" : std::to_string(rt::error_code())) + " " +
               rt::driver_message();
    };
    if (::geteuid() != 0) return attempt();
    // Carries the child's text to the parent: the child writes to out[1], the parent reads from
    // out[0].
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(out[0]);
        constexpr uid_t kNobody = 65534;
        std::string said = "could not give up root";
        // The order matters: groups and group id go first, because after setuid the process no
        // longer has the right to change them. If a step fails the attempt is skipped and the text
        // says so, which cannot match an expected outcome.
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
            said = attempt();
        }
        // The child leaves through _exit so that it does not run the exit handlers or flush the
        // buffers it inherited from the test process.
        const ssize_t n = ::write(out[1], said.data(), said.size());
        ::_exit(n == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    ::close(out[1]);
    std::string said;
    char buf[512];
    // Reads until end of file, which comes only once no write end is open. That is why the parent
    // closes its own before this loop; otherwise it would wait forever.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) {
        said.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    // Waiting collects the finished child, which would otherwise remain as a zombie.
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}

TEST_F(IniTest, ReadOnlyFolderIsAccessDenied) {
    // mkdtemp makes the folder 0700; 0555 lets other users enter it but gives nobody write
    // permission, so creating the file is what must fail.
    ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
    EXPECT_EQ(update_outcome_as_ordinary_user(path_),
              std::to_string(rt::kAccessDenied) + " " + std::system_category().message(EACCES));
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(IniTest, RefusesWhatWouldNotReadBack) {
    write_file("[Nomina]\nRuta=/srv/nomina\n");
    const std::string before = read_file();
    rt::IniFile ini;
    ini.init(path_);
    // Each row would change meaning when read again. A line break in the value would start a
    // second Ruta line, the key "Ruta=x" would read as Ruta with the value "x=v", a leading
    // semicolon would make a comment, and a bracket would end the section's name early.
    struct Case {
        const char* section;
        const char* key;
        // A std::string rather than a char pointer, so that a value can hold a zero byte: "corta",
        // the zero and "da" make the length of 8 given below.
        std::string value;
    } cases[] = {
        {"Nomina", "Ruta", "linea 1\nRuta=otra"},
        {"Nomina", "Ruta", "linea 1\r"},
        {"Nomina", "Ruta", std::string("corta\0da", 8)},
        {"Nomina", "Ruta=x", "v"},
        {"Nomina", "", "v"},
        {"Nomina", "   ", "v"},
        {"Nomina", "; comentario", "v"},
        {"Nomina]x", "Ruta", "v"},
        {"No\nmina", "Ruta", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        rt::clear_error();
        EXPECT_FALSE(ini.update(c.section, c.key, c.value));
        EXPECT_NE(rt::error_code(), 0);
        EXPECT_FALSE(rt::driver_message().empty());
    }
    // Checked once after all the rows: none of the refused updates may have touched the file.
    EXPECT_EQ(read_file(), before);
}

// Each thread has its own IniFile and its own section, so the file is all they share. Two rewrites
// that overlapped would drop keys, and all 6 x 15 = 90 must be there after the joins.
TEST_F(IniTest, ConcurrentWritersLoseNoKeys) {
    constexpr int kThreads = 6;
    constexpr int kKeys = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            rt::IniFile ini;  // each writer reads, changes and rewrites the whole file
            ini.init(path_);
            for (int k = 0; k < kKeys; ++k) {
                ini.update("Hilo" + std::to_string(t), "K" + std::to_string(k),
                           std::to_string(t * 100 + k));
            }
        });
    }
    for (auto& th : threads) th.join();
    rt::IniFile ini;
    ini.init(path_);
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kKeys; ++k) {
            EXPECT_EQ(ini.fetch("Hilo" + std::to_string(t), "K" + std::to_string(k)),
                      std::to_string(t * 100 + k));
        }
    }
}

// After kill the object has no path, so reads give the default and writes fail. The file itself
// stays, and binding again finds "/srv", not the value refused in between.
TEST_F(IniTest, KillUnbindsTheFile) {
    rt::IniFile ini;
    ini.init(path_);
    ASSERT_TRUE(ini.update("Nomina", "Ruta", "/srv"));
    ini.kill();
    EXPECT_EQ(ini.path(), "");
    EXPECT_EQ(ini.fetch("Nomina", "Ruta", "dflt"), "dflt");
    EXPECT_FALSE(ini.update("Nomina", "Ruta", "/otra"));
    ini.init(path_);
    EXPECT_EQ(ini.fetch("Nomina", "Ruta"), "/srv");
}

}  // namespace
