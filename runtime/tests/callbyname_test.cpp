#include "runtime/callbyname.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/errors.h"
#include "runtime/ui.h"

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
        ui_ = std::make_shared<rt::ScriptedUi>();
        rt::set_ui(ui_);
        rt::clear_error();
    }
    void TearDown() override { rt::set_ui(nullptr); }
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

TEST_F(CallByNameTest, PluginLoadsOnceAndRuns) {
    ASSERT_TRUE(fs::exists(kPlugin)) << kPlugin;
    rt::set_error(rt::kAccessDenied, "left over");
    ASSERT_EQ(rt::call_library_procedure(kPlugin, "TESTPLUGIN"), 0) << rt::driver_message();
    EXPECT_EQ(rt::error_code(), 0);
    const int first = plugin_calls();
    EXPECT_EQ(plugin_mark(), "TESTPLUGIN " + std::to_string(first));

    // The library stays loaded: its own count goes on. A name in the wrong case finds the
    // upper-case export; a mixed-case export is found by its exact name.
    EXPECT_EQ(rt::call_library_procedure(kPlugin, "testplugin"), 0) << rt::driver_message();
    EXPECT_EQ(plugin_mark(), "TESTPLUGIN " + std::to_string(first + 1));
    EXPECT_EQ(rt::call_library_procedure(kPlugin, "CalcularNovedades"), 0) << rt::driver_message();
    EXPECT_EQ(plugin_mark(), "CalcularNovedades " + std::to_string(first + 2));
}

TEST_F(CallByNameTest, PathWithoutFolderIsAFileInTheCurrentFolder) {
    const fs::path here = fs::current_path();
    fs::current_path(NOMINA_PLUGIN_DIR);
    const int rc = rt::call_library_procedure("TESTPLUGIN.so", "TESTPLUGIN");
    fs::current_path(here);
    EXPECT_EQ(rc, 0) << rt::driver_message();
    EXPECT_EQ(rt::call_library_procedure("TESTPLUGIN.so", "TESTPLUGIN"), rt::kFileNotFound)
        << "the same name in another folder is another file";
}

TEST_F(CallByNameTest, MissingFileOrProcedureIsFileNotFound) {
    // A folder of its own: a library once loaded stays loaded under its path.
    std::string dir = (fs::path(::testing::TempDir()) / "callbyname_XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::string text_file = (fs::path(dir) / "NOESBIBLIOTECA.so").string();
    std::ofstream(text_file) << "no soy una biblioteca\n";
    struct Case {
        std::string path;
        std::string name;
        std::string words;  // part of the loader's message
    } cases[] = {
        {std::string(NOMINA_PLUGIN_DIR) + "/NOEXISTE.so", "NOEXISTE", "NOEXISTE.so"},
        {kPlugin, "NO_EXISTE", "NO_EXISTE"},
        // Neither the name as given nor its upper-case form is exported.
        {kPlugin, "calcularnovedades", "calcularnovedades"},
        {kPlugin, "", "TESTPLUGIN.so"},
        {text_file, "TESTPLUGIN", text_file},
        // An empty path would otherwise reach the program itself and everything it loaded.
        {"", "endpwent", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " / " + c.name);
        rt::clear_error();
        EXPECT_EQ(rt::call_library_procedure(c.path, c.name), rt::kFileNotFound);
        EXPECT_EQ(rt::error_code(), rt::kFileNotFound);
        EXPECT_FALSE(rt::driver_message().empty());
        EXPECT_NE(rt::driver_message().find(c.words), std::string::npos) << rt::driver_message();
    }
    // A failed load is not remembered: the file may appear later.
    fs::copy_file(kPlugin, text_file, fs::copy_options::overwrite_existing);
    EXPECT_EQ(rt::call_library_procedure(text_file, "TESTPLUGIN"), 0) << rt::driver_message();
    fs::remove_all(dir);
}

TEST_F(CallByNameTest, AFailingProcedureIsShownAsAStop) {
    rt::register_procedure("Falla", &falla);
    EXPECT_EQ(rt::call_registered("FALLA"), 0);
    EXPECT_EQ(rt::call_library_procedure(kPlugin, "FALLA"), 0) << rt::driver_message();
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
