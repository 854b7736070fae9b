// "Múltiples Política": the policies of a multiple-policy export for the person to review
// and continue or cancel; the list is shown as it stands and never changed.
#include <string>
#include <vector>

#include "data/globals.h"
#include "data/weplo.h"
#include "legal/export/window/winplanomcn.h"
#include "legal/tosk.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

constexpr const char* kKey = "Tosk:WinMultPLT";

struct MultiplePolicies : rt::Window {
    weplo::Frame frame;

    MultiplePolicies() : rt::Window(kKey, "Múltiples Política") {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Politicas", "Politicas").parent = "?Sheet1";
        auto& list = add(K::List, "?List:QPLT");
        list.parent = "?Tab:Politicas";
        list.list.columns = {"Prioridad", "Política", "Orden", "Rompimiento", "Archivo"};
        list.list.count = [] { return static_cast<std::size_t>(MOD.QPLT.records()); };
        list.list.row = [](std::size_t i) {
            const QpltEntry& e = MOD.QPLT.entry(static_cast<long>(i));
            return std::vector<std::string>{rt::screen_text(std::to_string(e.PRIORIDAD), "@n3"),
                                            rt::screen_text(e.POLITICA.str(), "@s8"),
                                            rt::screen_text(e.ORDEN.str(), "@s255"),
                                            rt::screen_text(e.ROMPIMIENTO.str(), "@s255"),
                                            rt::screen_text(e.PTHDOC.str(), "@s255")};
        };
        list.list.fetch = [](std::size_t i) { MOD.QPLT.get(static_cast<long>(i)); };
        add(K::Button, "?Button3", "Continuar ");
        add(K::Button, "?Cancel", "Cancelar");
    }

    bool Init() override { return frame.open(*this, "TOSK", kKey, {"?Button3", "?Cancel"}); }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Button3") {
            Update();
            close(rt::kRequestCompleted);
        } else if (c.name == "?Cancel") {
            close(rt::kRequestCancelled);
        }
    }
};

}  // namespace

void WINMULTPLT() {
    const std::string process = WEP.PROCESO.str();
    MultiplePolicies w;
    rt::global_request() = 0;
    rt::global_response() = rt::kRequestCancelled;
    const int answer = w.Run();
    rt::global_response() =
        answer == rt::kRequestCompleted ? rt::kRequestCompleted : rt::kRequestCancelled;
    WEP.PROCESO = process;
}

}  // namespace TOSK
