// "Múltiples Política": the policies of a multiple-policy export for the person to review
// and continue or cancel; the list is shown as it stands and never changed.
#include <string>
#include <utility>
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

// A policy's order or break ("MCN:COMPROBANTE,MCN:DIA", "MCN:COMPROBANTE & MCN:DIA") in the
// words of the movement's columns ("Comprobante, Día"); a column not named here as it is.
std::string columns_in_words(const std::string& text) {
    static const std::vector<std::pair<std::string, std::string>> words = {
        {"ANO", "Año"},
        {"CCOSTO", "Centro de costo"},
        {"CNSMCN", "Consecutivo"},
        {"COD_CONTABLE", "Cuenta"},
        {"COMPROBANTE", "Comprobante"},
        {"CONCEPTO", "Concepto"},
        {"DESCRIPCION", "Descripción"},
        {"DIA", "Día"},
        {"DOCUMENTO", "Documento"},
        {"EMPLEADO", "Empleado"},
        {"F_TRANS", "Fecha"},
        {"IDTERCERO", "Tercero"},
        {"MES", "Mes"},
        {"NIT", "NIT del tercero"},
        {"TIPO", "Lado"},
        {"VALOR", "Valor"},
    };
    std::string out, part;
    // Ends one piece: "MCN:COMPROBANTE & MCN:DIA" reaches the '&' with "MCN:COMPROBANTE " in part,
    // which is trimmed, loses its prefix and becomes "Comprobante"; the call after the loop turns
    // " MCN:DIA" into "Día" and joins it with ", ".
    auto flush = [&] {
        std::string column = rt::trim(part);
        part.clear();
        // A doubled or trailing separator gives an empty piece, which must not add a stray ", ".
        if (column.empty()) return;
        if (rt::upper(column.substr(0, 4)) == "MCN:") column = column.substr(4);
        // The search goes on after a match, so a word added to the table must not, in capitals,
        // equal a different column name further down.
        for (const auto& [name, word] : words)
            if (rt::upper(column) == name) column = word;
        out += (out.empty() ? "" : ", ") + column;
    };
    for (char ch : text) {
        if (ch == ',' || ch == '&') {
            flush();
        } else {
            part += ch;
        }
    }
    // The last column has no separator after it and would be lost without this call.
    flush();
    return out;
}

// Modal list over MOD.QPLT, which the caller must have filled; the window keeps no copy, so the
// list has to stay in place until Run returns.
struct MultiplePolicies : rt::Window {
    weplo::Frame frame;

    MultiplePolicies() : rt::Window(kKey, "Múltiples Políticas") {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Politicas", "Políticas").parent = "?Sheet1";
        auto& list = add(K::List, "?List:QPLT");
        list.parent = "?Tab:Politicas";
        list.list.columns = {"Prioridad", "Política", "Orden", "Rompimiento", "Archivo"};
        list.list.count = [] { return static_cast<std::size_t>(MOD.QPLT.records()); };
        list.list.row = [](std::size_t i) {
            const QpltEntry& e = MOD.QPLT.entry(static_cast<long>(i));
            return std::vector<std::string>{
                rt::screen_text(std::to_string(e.PRIORIDAD), "@n3"),
                rt::screen_text(e.POLITICA.str(), "@s8"), columns_in_words(e.ORDEN.clip()),
                columns_in_words(e.ROMPIMIENTO.clip()), rt::screen_text(e.PTHDOC.str(), "@s255")};
        };
        list.list.fetch = [](std::size_t i) { MOD.QPLT.get(static_cast<long>(i)); };
        add(K::Button, "?Button3", "Continuar ");
        add(K::Button, "?Cancel", "Cancelar");
    }

    bool Init() override { return frame.open(*this, "TOSK", kKey, {"?Button3", "?Cancel"}); }

    void TakeAccepted(rt::Control& c) override {
        // The two buttons differ in the answer they close with, and WINMULTPLT reads that answer
        // from Run.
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
    // Cancelled is the answer until the person presses "Continuar".
    rt::global_response() = rt::kRequestCancelled;
    const int answer = w.Run();
    // Whatever else Run may return counts as cancelled, because the caller goes on only when it
    // finds kRequestCompleted here.
    rt::global_response() =
        answer == rt::kRequestCompleted ? rt::kRequestCompleted : rt::kRequestCancelled;
    // The caller gets back the process name it had before the window was opened.
    WEP.PROCESO = process;
}

}  // namespace TOSK
