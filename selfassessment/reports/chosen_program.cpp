/*
 * Lets the user name a program library and a procedure in it, then calls that procedure. The
 * location, typed or picked in the file dialog, is reduced by program_library() to a bare file
 * name or to nothing. run() goes on to the call when that name is also found by the library
 * search, and otherwise leaves the window open for a correction.
 */
#include "selfassessment/reports/chosen_program.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace QIRNA {

std::string program_library(std::string_view location) {
    namespace fs = std::filesystem;
    const std::string typed = rt::clip(location);
    // Parent steps and backslashes are refused anywhere in the text, before it is split into
    // folder and name.
    if (typed.empty() || typed.find("..") != std::string::npos ||
        typed.find('\\') != std::string::npos)
        return {};
    const fs::path path(typed);
    const std::string name = path.filename().string();
    // Six characters means at least one between "ut" and ".so": "uta.so" passes and "ut.so" does
    // not. The comparison is case sensitive.
    if (name.size() < 6 || name.rfind("ut", 0) != 0 || name.substr(name.size() - 3) != ".so")
        return {};
    // The folder is compared as text with each library folder, so a subfolder of one does not
    // match. Whether the file exists is not tested here; run() does that.
    if (path.has_parent_path()) {
        // A path: only one that names the file inside a trusted folder.
        const std::string folder = path.parent_path().lexically_normal().string();
        bool trusted = false;
        for (const std::string& f : rt::library_folders()) trusted = trusted || f == folder;
        if (!trusted) return {};
    }
    return name;
}

namespace {

constexpr const char* kChosenProgramKey = "aut650";

struct ChosenProgram : rt::Window {
    weplo::Frame frame;
    rt::CString<61> DLL;
    rt::CString<21> NOMDLL;

    ChosenProgram() : rt::Window(kChosenProgramKey, "Selección del Programa") {
        add(rt::ControlKind::Prompt, "?LOC:DLL:Prompt", "Ubicación y Nombre del Programa:");
        auto& dll = add(rt::ControlKind::Entry, "?LOC:DLL");
        dll.var = rt::bind_var(DLL);
        dll.picture = "@s60";
        add(rt::ControlKind::Button, "?LookupFile", "...");
        add(rt::ControlKind::Prompt, "?LOC:NOMDLL:Prompt", "Nombre:");
        auto& name = add(rt::ControlKind::Entry, "?LOC:NOMDLL");
        name.var = rt::bind_var(NOMDLL);
        name.picture = "@s20";
        add(rt::ControlKind::Button, "?Button2", "Aceptar");
        add(rt::ControlKind::Button, "?Close", "Cancelar");
    }
    bool Init() override {
        return frame.open(*this, "QIRNA", kChosenProgramKey,
                          {"?loc:dll", "?LookupFile", "?loc:nomdll", "?Button2", "?Close"});
    }
    void choose_file() {
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        const rt::FileDialog dialog{"Buscar Programa", false, true, {{"Programas", "ut*.so"}}};
        const std::optional<std::string> chosen = rt::driver().file_dialog(dialog);
        // Puts back the working directory in case the dialog moved it, since relative paths depend
        // on it. If it could not be read beforehand, it is left as it is.
        if (!here.empty()) std::filesystem::current_path(here, ec);
        // A cancelled dialog keeps the location already typed.
        if (chosen) DLL = *chosen;
        Display();
    }
    void run() {
        if (DLL.blank()) {
            rt::notice("Indique la ubicación y el nombre de la biblioteca del programa", "Revise");
            return;
        }
        if (NOMDLL.blank()) {
            rt::notice("Indique nombre del dll", "Revise");
            return;
        }
        // Only a program library of the trusted folders, found there, is called.
        const std::string library = program_library(DLL.str());
        if (library.empty() || rt::find_library(library).empty()) {
            rt::notice("Error ejecutando dll  No Ubicado 0", DLL.clip());
            return;
        }
        // The procedure is looked up by its name in capitals, so it may be typed in any case. The
        // window closes after the call returns.
        rt::call_library_procedure(library, rt::upper(NOMDLL.clip()));
        close(rt::kRequestCompleted);
    }
    void TakeAccepted(rt::Control& c) override {
        // Brings the typed text into DLL and NOMDLL before a button acts on them.
        Update();
        if (c.name == "?LookupFile") {
            choose_file();
        } else if (c.name == "?Button2") {
            run();
        } else if (c.name == "?Close") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

}  // namespace QIRNA

void AUT650() {
    QIRNA::ChosenProgram w;
    w.Run();
}

namespace {
// Registers the window under its name while the program loads; the comma expression gives the
// constant a value to hold.
const bool registered_chosen_program = (rt::register_procedure("AUT650", [] { AUT650(); }), true);
}  // namespace
