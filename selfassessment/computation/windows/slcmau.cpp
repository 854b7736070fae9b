// "Mensajes de Autoliquidación": the last run's warnings as read-only text, with a search.
#include <string>
#include <vector>

#include "data/weplo.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/qirna.h"

namespace BENO2 {

namespace {

// Init builds the whole text once, when the window opens, and the box and the search both work on
// that one member. SLCMAU makes a new window for each call, so messages of a later run show only
// after reopening.
struct Slcmau : rt::Window {
    weplo::Frame frame;
    std::string text;
    bool started = false;

    Slcmau() : rt::Window("beno2:SlcMAU", "Mensajes de Autoliquidación") {
        auto& box = add(rt::ControlKind::TextViewer, "?Texto");
        box.var = rt::bind_var(text);
        box.read_only = true;
        add(rt::ControlKind::Button, "?ASCIISearch", "&Buscar...");
        add(rt::ControlKind::Button, "?ASCIIPrint", "&Imprimir");
        add(rt::ControlKind::Button, "?ASCIIRepeat", "Nueva Búsqueda");
        add(rt::ControlKind::Button, "?Close", "&Salir");
        // TakeAccepted has no branch for these two buttons, so they are marked as taking no
        // action.
        for (const char* b : {"?ASCIIPrint", "?ASCIIRepeat"}) control(b)->action = false;
    }

    bool Init() override {
        if (!frame.open(*this, "QIRNA", key(),
                        {"?ASCIIPrint", "?ASCIISearch", "?ASCIIRepeat", "?Close"})) {
            return false;
        }
        // The line break goes in front of a message once there is text: "A" and "B" give "A\nB",
        // with no break at the end.
        for (const std::string& line : QIRNA::run_messages(QIRNA::MOD.run.CNSRUN)) {
            text += (text.empty() ? "" : "\n") + line;
        }
        started = true;
        disable("?ASCIISearch", !started);
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?ASCIISearch") {
            rt::Control& box = *control("?Texto");
            const auto wanted = rt::driver().dialog_answer("Buscar", "Buscar");
            if (!wanted || wanted->empty()) return;
            // From the line after the one selected, so that a second search goes on.
            rt::search_text(box, *wanted, box.selected == 0 ? 1 : box.selected + 1);
            Display();
        } else if (c.name == "?Close") {
            close(rt::kRequestCompleted);
        }
    }
};

}  // namespace

void SLCMAU() {
    Slcmau w;
    w.Run();
}

}  // namespace BENO2
