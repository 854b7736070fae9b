#include "runtime/callbyname.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/installation.h"
#include "runtime/ui.h"
#include "testkit/testkit.h"

#ifndef NOMINA_PLUGIN_DIR
#error "NOMINA_PLUGIN_DIR must name the folder that holds TESTPLUGIN.so"
#endif

namespace {

namespace fs = std::filesystem;

const std::string kPlugin = std::string(NOMINA_PLUGIN_DIR) + "/TESTPLUGIN.so";
constexpr const char* kMark = "NOMINA_TESTPLUGIN_RAN";

// What the plugin last recorded: "<procedure> <calls so far>".
std::string plugin_mark() {
    const char* v = std::getenv(kMark);
    return v ? v : "";
}

// The plugin's own count of calls, from its mark.
int plugin_calls() {
    const std::string mark = plugin_mark();
    const auto space = mark.rfind(' ');
    return space == std::string::npos ? 0 : std::stoi(mark.substr(space + 1));
}

int liquidar_calls = 0;
void liquidar() {
    ++liquidar_calls;
}
int cerrar_calls = 0;
void cerrar() {
    ++cerrar_calls;
}
void falla() {
    throw std::runtime_error("empleado sin contrato");
}
void termina() {
    throw rt::Halt("fin pedido");
}

class CallByNameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt::set_library_folder(NOMINA_PLUGIN_DIR);
        ui_ = std::make_shared<rt::ScriptedUi>();
        rt::set_ui(ui_);
        rt::clear_error();
    }
    void TearDown() override {
        rt::set_ui(nullptr);
        rt::set_library_folder("");
    }
    std::shared_ptr<rt::ScriptedUi> ui_;
};

TEST_F(CallByNameTest, RegisteredProcedureIsFoundWhateverTheCase) {
    rt::register_procedure("Liquidar", &liquidar);
    EXPECT_EQ(rt::find_procedure("LIQUIDAR"), &liquidar);
    const int before = liquidar_calls;
    for (const char* name : {"Liquidar", "LIQUIDAR", "liquidar", " LiQuIdAr  "}) {
        SCOPED_TRACE(name);
        rt::set_error(rt::kAccessDenied, "left over");
        EXPECT_EQ(rt::call_registered(name), 0);
        EXPECT_EQ(rt::error_code(), 0) << "a call that runs clears the error state";
    }
    EXPECT_EQ(liquidar_calls - before, 4);
}

TEST_F(CallByNameTest, RegisteringAgainReplacesAndNullRemoves) {
    rt::register_procedure("CERRAR", &liquidar);
    rt::register_procedure("cerrar", &cerrar);
    const int before = cerrar_calls;
    EXPECT_EQ(rt::call_registered("Cerrar"), 0);
    EXPECT_EQ(cerrar_calls - before, 1);
    rt::register_procedure("Cerrar", nullptr);
    EXPECT_EQ(rt::find_procedure("CERRAR"), nullptr);
    EXPECT_EQ(rt::call_registered("CERRAR"), rt::kFileNotFound);
}

TEST_F(CallByNameTest, MissingRegisteredProcedureIsFileNotFound) {
    EXPECT_EQ(rt::find_procedure("NoRegistrado"), nullptr);
    EXPECT_EQ(rt::call_registered("NoRegistrado"), rt::kFileNotFound);
    EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
    EXPECT_NE(rt::driver_message().find("NoRegistrado"), std::string::npos) << rt::driver_message();
    EXPECT_EQ(rt::call_registered(""), rt::kFileNotFound);
}

TEST_F(CallByNameTest, PluginLoadsOnceAndRunsWhateverFormOfItsName) {
    ASSERT_TRUE(fs::exists(kPlugin)) << kPlugin;
    rt::set_error(rt::kAccessDenied, "left over");
    ASSERT_EQ(rt::call_library_procedure("TESTPLUGIN", "TESTPLUGIN"), 0) << rt::driver_message();
    EXPECT_EQ(rt::error_code(), 0);
    const int first = plugin_calls();
    EXPECT_EQ(plugin_mark(), "TESTPLUGIN " + std::to_string(first));

    // The library stays loaded: its own count goes on. The names a caller builds ("X.DLL",
    // lower case, padded) find the same file; a name in the wrong case finds the upper-case
    // export; a mixed-case export is found by its exact name.
    int calls = first;
    for (const char* library :
         {"TESTPLUGIN.DLL", "testplugin.dll", "TESTPLUGIN.so", " testplugin "}) {
        SCOPED_TRACE(library);
        EXPECT_EQ(rt::call_library_procedure(library, "testplugin"), 0) << rt::driver_message();
        EXPECT_EQ(plugin_mark(), "TESTPLUGIN " + std::to_string(++calls));
    }
    EXPECT_EQ(rt::call_library_procedure("TESTPLUGIN", "CalcularNovedades"), 0)
        << rt::driver_message();
    EXPECT_EQ(plugin_mark(), "CalcularNovedades " + std::to_string(++calls));
    EXPECT_EQ(rt::find_library("testplugin.dll"), kPlugin);
}

TEST_F(CallByNameTest, TheFoldersSearchedAreTheConfiguredOneAndTheInstallations) {
    const std::string lib = (fs::path(NOMINA_PLUGIN_DIR).parent_path() / "lib").string();
    EXPECT_EQ(rt::installation_library_folder(), lib);
    EXPECT_EQ(rt::library_folders(), (std::vector<std::string>{NOMINA_PLUGIN_DIR, lib}));
    rt::set_library_folder(std::string(NOMINA_PLUGIN_DIR) + "/");
    EXPECT_EQ(rt::library_folders(), (std::vector<std::string>{NOMINA_PLUGIN_DIR, lib}));
    // A relative folder would depend on where the program was started: it is not used.
    rt::set_library_folder("plugins");
    EXPECT_EQ(rt::library_folders(), std::vector<std::string>{lib});
    rt::set_library_folder("");
    EXPECT_EQ(rt::library_folders(), std::vector<std::string>{lib});
}

TEST_F(CallByNameTest, TheCurrentFolderIsNeverSearched) {
    testkit::TempDir dir;
    fs::copy_file(kPlugin, dir.file("TESTPLUGIN.so"));
    fs::copy_file(kPlugin, dir.file("PROPIA.so"));
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    rt::set_library_folder("");
    const int bare = rt::call_library_procedure("PROPIA", "TESTPLUGIN");
    const int dotted = rt::call_library_procedure("./PROPIA.so", "TESTPLUGIN");
    rt::set_library_folder(".");
    const int relative = rt::call_library_procedure("PROPIA", "TESTPLUGIN");
    fs::current_path(here);
    EXPECT_EQ(bare, rt::kFileNotFound);
    EXPECT_EQ(dotted, rt::kInvalidFileName);
    EXPECT_EQ(relative, rt::kFileNotFound);
}

// Each way a library is refused or not found is an error of the call, with the thread's
// error state saying why, and nothing of the library runs.
// A temporary folder in the build tree, whose owner and modes the test controls (the
// system's temporary folder may be written by anyone, which refuses whatever is in it).
class SafeDir {
  public:
    SafeDir() {
        std::string tmpl =
            (fs::path(NOMINA_PLUGIN_DIR).parent_path() / "callbyname-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a folder");
        path_ = tmpl;
        fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    }
    ~SafeDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

TEST_F(CallByNameTest, RefusedOrMissingLibrariesAreErrorsOfTheCall) {
    SafeDir dir;
    auto folder = [&](const std::string& name, fs::perms perms) {
        std::string f = dir.file(name);
        fs::create_directory(f);
        fs::permissions(f, perms);
        return f;
    };
    using fs::perms;
    const perms usual = perms::owner_all | perms::group_read | perms::group_exec |
                        perms::others_read | perms::others_exec;
    const std::string own = folder("propia", usual);
    const std::string open_to_all = folder("abierta", perms::all);
    fs::copy_file(kPlugin, own + "/ESCRIBIBLE.so");
    fs::permissions(own + "/ESCRIBIBLE.so", perms::all);
    fs::copy_file(kPlugin, open_to_all + "/ABIERTA.so");
    fs::create_symlink(open_to_all + "/ABIERTA.so", own + "/ENLACE.so");
    fs::create_directory(own + "/CARPETA.so");
    std::ofstream(own + "/NOESBIBLIOTECA.so") << "no soy una biblioteca\n";

    struct Case {
        std::string folder;   // the configured library folder
        std::string library;  // the name the caller gives
        std::string name;     // the procedure
        int code;             // what the call answers
        std::string words;    // part of the error state's message
    } cases[] = {
        // Names that are paths.
        {NOMINA_PLUGIN_DIR, kPlugin, "TESTPLUGIN", rt::kInvalidFileName, "without a folder"},
        {NOMINA_PLUGIN_DIR, "../plugins/TESTPLUGIN", "TESTPLUGIN", rt::kInvalidFileName, ".."},
        {NOMINA_PLUGIN_DIR, "..", "TESTPLUGIN", rt::kInvalidFileName, ".."},
        {NOMINA_PLUGIN_DIR, "plugins/TESTPLUGIN.so", "TESTPLUGIN", rt::kInvalidFileName, "/"},
        {NOMINA_PLUGIN_DIR, "..\\probe\\evil.dll", "x", rt::kInvalidFileName, "evil"},
        {NOMINA_PLUGIN_DIR, "TEST\nPLUGIN", "TESTPLUGIN", rt::kInvalidFileName, "without"},
        {NOMINA_PLUGIN_DIR, "", "TESTPLUGIN", rt::kInvalidFileName, "no library"},
        {NOMINA_PLUGIN_DIR, "   ", "TESTPLUGIN", rt::kInvalidFileName, "no library"},
        {NOMINA_PLUGIN_DIR, ".dll", "TESTPLUGIN", rt::kInvalidFileName, "no library"},
        // Files that others could have written or swapped.
        {own, "ESCRIBIBLE", "TESTPLUGIN", rt::kAccessDenied, "may be written by any user"},
        {open_to_all, "ABIERTA", "TESTPLUGIN", rt::kAccessDenied, open_to_all},
        {own, "ENLACE", "TESTPLUGIN", rt::kAccessDenied, open_to_all},
        {own, "CARPETA", "TESTPLUGIN", rt::kAccessDenied, "not a regular file"},
        // Missing files and procedures.
        {own, "NOEXISTE", "NOEXISTE", rt::kFileNotFound, "NOEXISTE.so) is not in " + own},
        {own, "NOESBIBLIOTECA", "TESTPLUGIN", rt::kFileNotFound, "NOESBIBLIOTECA.so"},
        {NOMINA_PLUGIN_DIR, "TESTPLUGIN", "NO_EXISTE", rt::kFileNotFound, "NO_EXISTE"},
        // Neither the name as given nor its upper-case form is exported.
        {NOMINA_PLUGIN_DIR, "TESTPLUGIN", "calcularnovedades", rt::kFileNotFound,
         "calcularnovedades"},
        {NOMINA_PLUGIN_DIR, "TESTPLUGIN", "", rt::kFileNotFound, "TESTPLUGIN.so"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " / " + c.library + " / " + c.name);
        rt::set_library_folder(c.folder);
        const std::string before = plugin_mark();
        rt::clear_error();
        EXPECT_EQ(rt::call_library_procedure(c.library, c.name), c.code);
        EXPECT_EQ(rt::error_code(), c.code);
        EXPECT_NE(rt::driver_message().find(c.words), std::string::npos) << rt::driver_message();
        EXPECT_EQ(plugin_mark(), before) << "nothing of the library ran";
    }

    // A failed load is not remembered: the file may appear later.
    rt::set_library_folder(own);
    fs::copy_file(kPlugin, own + "/NOESBIBLIOTECA.so", fs::copy_options::overwrite_existing);
    EXPECT_EQ(rt::call_library_procedure("NOESBIBLIOTECA", "TESTPLUGIN"), 0)
        << rt::driver_message();
    // A refused file that is made safe loads.
    fs::permissions(own + "/ESCRIBIBLE.so", usual);
    EXPECT_EQ(rt::call_library_procedure("ESCRIBIBLE", "TESTPLUGIN"), 0) << rt::driver_message();
}

// A library is loaded only when its file, the folder it is found in and every folder
// above, and where the file really is, are owned by root or by the user running and may be
// written by no one else; the message names the first that fails.
TEST_F(CallByNameTest, ALibraryIsLoadedOnlyFromWhereNoOneElseCanWrite) {
    using fs::perms;
    const perms usual = perms::owner_all | perms::group_read | perms::group_exec |
                        perms::others_read | perms::others_exec;
    const bool root = geteuid() == 0;
    constexpr uid_t kOther = 65534;  // a user that is neither root nor the one running
    struct Case {
        std::string name;
        perms parent;          // the folder above the library folder
        perms folder;          // the library folder
        perms file;            // the library's file
        bool folder_of_other;  // the library folder belongs to another user
        bool file_of_other;    // the file belongs to another user
        bool loads;
        std::string words;  // what the message names
    };
    const perms group_writable = usual | perms::group_write;
    const perms all = perms::all;
    const Case cases[] = {
        {"owned and closed", usual, usual, usual & ~perms::owner_exec, false, false, true, ""},
        {"a folder any user writes", usual, all, usual, false, false, false,
         "/lib may be written by any user"},
        {"a folder with the sticky bit", usual, all | perms::sticky_bit, usual, false, false, false,
         "/lib may be written by any user (the sticky bit"},
        {"a folder inside one any user writes", all, usual, usual, false, false, false,
         "may be written by any user"},
        // The safe-path rule: nobody else may rename or replace the user's own folder there.
        {"inside one with the sticky bit", all | perms::sticky_bit, usual, usual, false, false,
         true, ""},
        {"of another user inside one with the sticky bit", all | perms::sticky_bit, usual, usual,
         true, false, false, "/lib belongs to another user (uid 65534)"},
        {"a folder its group writes", usual, group_writable, usual, false, false, false,
         "/lib may be written by its group"},
        {"a folder inside one its group writes", group_writable, usual, usual, false, false, false,
         "may be written by its group"},
        {"a file its group writes", usual, usual, group_writable, false, false, false, "the file "},
        {"a folder of another user", usual, usual, usual, true, false, false,
         "/lib belongs to another user (uid 65534)"},
        {"a file of another user", usual, usual, usual, false, true, false,
         "TESTPLUGIN.so belongs to another user (uid 65534)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.folder_of_other || c.file_of_other) && !root) continue;  // chown needs root
        SafeDir dir;
        const std::string parent = dir.file("arriba");
        const std::string lib = parent + "/lib";
        fs::create_directories(lib);
        fs::copy_file(kPlugin, lib + "/TESTPLUGIN.so");
        fs::permissions(lib + "/TESTPLUGIN.so", c.file);
        const gid_t same_group = static_cast<gid_t>(-1);
        if (c.file_of_other) {
            ASSERT_EQ(chown((lib + "/TESTPLUGIN.so").c_str(), kOther, same_group), 0);
        }
        if (c.folder_of_other) {
            ASSERT_EQ(chown(lib.c_str(), kOther, same_group), 0);
        }
        fs::permissions(lib, c.folder);
        fs::permissions(parent, c.parent);
        rt::set_library_folder(lib);
        // Each case loads its own copy, whose count starts again: the mark of an earlier
        // copy would read the same.
        ::unsetenv(kMark);
        const std::string before = plugin_mark();
        const int code = rt::call_library_procedure("TESTPLUGIN", "TESTPLUGIN");
        if (c.loads) {
            EXPECT_EQ(code, 0) << rt::driver_message();
            EXPECT_NE(plugin_mark(), before);
            continue;
        }
        EXPECT_EQ(code, rt::kAccessDenied);
        EXPECT_EQ(plugin_mark(), before) << "nothing of the library ran";
        EXPECT_NE(rt::driver_message().find("could be changed by another user"), std::string::npos)
            << rt::driver_message();
        EXPECT_NE(rt::driver_message().find(c.words), std::string::npos) << rt::driver_message();
        fs::permissions(parent, usual);
    }
    // A library reached through a link is checked where it really is.
    SafeDir dir;
    const std::string own = dir.file("propia"), open = dir.file("abierta");
    fs::create_directory(own);
    fs::create_directory(open);
    fs::permissions(own, usual);
    fs::permissions(open, usual | perms::group_write);
    fs::copy_file(kPlugin, open + "/TESTPLUGIN.so");
    fs::create_symlink(open + "/TESTPLUGIN.so", own + "/ENLACE.so");
    rt::set_library_folder(own);
    EXPECT_EQ(rt::call_library_procedure("ENLACE", "TESTPLUGIN"), rt::kAccessDenied);
    EXPECT_NE(rt::driver_message().find(open + " may be written by its group"), std::string::npos)
        << rt::driver_message();
}

TEST_F(CallByNameTest, AFailingProcedureIsShownAsAStop) {
    rt::register_procedure("Falla", &falla);
    EXPECT_EQ(rt::call_registered("FALLA"), 0);
    EXPECT_EQ(rt::call_library_procedure("TESTPLUGIN", "FALLA"), 0) << rt::driver_message();
    ASSERT_EQ(ui_->count(rt::UiEvent::Stop), 2);
    EXPECT_NE(ui_->events[0].text.find("empleado sin contrato"), std::string::npos);
    EXPECT_NE(ui_->events[1].text.find("novedad sin empleado"), std::string::npos);
    EXPECT_NE(ui_->events[1].text.find("FALLA"), std::string::npos);

    // Ending at that stop ends the run.
    ui_->stop_answer = rt::StopAnswer::End;
    EXPECT_THROW(rt::call_registered("Falla"), rt::Halt);
}

TEST_F(CallByNameTest, HaltFromAProcedureReachesTheCaller) {
    rt::register_procedure("Termina", &termina);
    EXPECT_THROW(rt::call_registered("TERMINA"), rt::Halt);
    EXPECT_EQ(ui_->count(rt::UiEvent::Stop), 0);
}

}  // namespace
