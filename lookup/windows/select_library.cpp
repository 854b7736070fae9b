// The window "Seleccionar la biblioteca externa": the person names a process of the policy list
// (PLT), found by its code or picked in the list, and "Aceptar" runs the procedure of that
// name in the library of that name. Only a listed code made of letters, digits and "_" is
// run, and only from the library folders; anything else is told and nothing is called.
#include <algorithm>
#include <cctype>
#include <string>

#include "data/lookups.h"
#include "data/tables/plt.h"
#include "data/weplo.h"
#include "lookup/toska.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace {

constexpr const char* kKey = "bafu:winSlcDLL";
constexpr const char* kLookup = "KRIPO:BRWPLT";

long g_call_result = 0;
const rt::KeptPerRun kept_call_result(g_call_result);

bool plain_name(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

struct WinSlcDll : rt::Window {
    weplo::Frame frame;
    rt::CString<6> DLL;  // the process named, at most 5 characters
    long RESULTADO = 0;  // the answer of the last call by name

    WinSlcDll() : rt::Window(kKey, "Seleccionar la biblioteca externa") {
        add(rt::ControlKind::Prompt, "?Prompt1", "Biblioteca a ejecutar:");
        auto& entry = add(rt::ControlKind::Entry, "?loc:dll");
        entry.picture = "@s5";
        entry.var = rt::bind_var(DLL);
        add(rt::ControlKind::Button, "?CallLookup", "...");
        add(rt::ControlKind::Button, "?Button2", "Aceptar");
        add(rt::ControlKind::Button, "?Close", "Cancelar");
    }

    bool Init() override {
        return frame.open(*this, "TOSKa", kKey, {"?loc:dll", "?CallLookup", "?Button2", "?Close"});
    }

    // The policy list in select mode; true with the picked code in the entry.
    bool pick_policy() {
        PLT.POLITICA = DLL.clip();
        const int answer = rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord,
                                                [] { run_outside_lookup(kLookup); });
        if (answer != rt::kRequestCompleted) return false;
        DLL = rt::fit_at_most(PLT.POLITICA.clip(), 5);
        Display();
        return true;
    }

    // True when the code is one of the policies.
    bool listed(const std::string& code) {
        PLT.clear();
        PLT.POLITICA = code;
        rt::OpenedHere plt(PLT);
        return PLT.get(PLT.PLTLLAVE);
    }

    void entry_accepted() {
        Update();
        if (DLL.blank()) return;
        if (listed(DLL.clip())) return;
        if (!pick_policy()) focus("?loc:dll");
    }

    void not_found() {
        rt::notice("Error de Ejecución del DLL : " + rt::num_text(RESULTADO) + DLL.clip(),
                   "No encontrado", rt::Icon::Question);
        focus("?loc:dll");
    }

    void accept() {
        Update();
        const std::string name = DLL.clip();
        if (name.empty()) {
            rt::notice("Debe Indicar Proceso ", "", rt::Icon::Asterisk);
            focus("?loc:dll");
            return;
        }
        // A name that is not a listed process, or that could name a path, runs nothing.
        if (!plain_name(name) || !listed(name) || rt::find_library(name).empty()) {
            not_found();
            return;
        }
        // The procedure is exported under the upper-cased name (the other platform's
        // decoration is no part of a Linux symbol); everything passes through globals.
        RESULTADO = rt::call_library_procedure(name, rt::upper(name));
        g_call_result = RESULTADO;
        close(rt::kRequestCompleted);
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?loc:dll") {
            entry_accepted();
        } else if (c.name == "?CallLookup") {
            Update();
            pick_policy();
        } else if (c.name == "?Button2") {
            accept();
        } else if (c.name == "?Close") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

namespace BAFU {

void WINSLCDLL() {
    g_call_result = 0;
    WinSlcDll w;
    w.Run();
}

long last_call_result() {
    return g_call_result;
}

}  // namespace BAFU
