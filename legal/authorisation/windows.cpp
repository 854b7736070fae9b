// The entry windows of the payment authorisation: "Autoriza / No Autoriza Pagos" and the
// report's "Informe de Autorizados /Autorizados No pagados", with their payroll and period
// lookups; one of them open per process at a time.
#include <string>
#include <vector>

#include "common/params.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/weplo.h"
#include "data/writer_locks.h"
#include "legal/authorisation/authorisation.h"
#include "legal/process_locks.h"
#include "legal/tosk.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/run_objects.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

bool g_atz_window_open = false;
const rt::KeptPerRun kept_open(g_atz_window_open);

// A run's one authorisation or report window: taken while it runs, refused with its message
// when another of the run holds it (they share the run's queue and GLO.QCL).
class AtzWindowSlot {
  public:
    AtzWindowSlot() {
        taken_ = !g_atz_window_open;
        g_atz_window_open = true;
        if (!taken_)
            rt::notice(
                "Ya hay una autorización de pagos o un informe de autorizados abierto en "
                "este programa: termínelo antes de abrir otro",
                "Atención", rt::Icon::Exclamation);
    }
    ~AtzWindowSlot() {
        if (taken_) g_atz_window_open = false;
    }
    AtzWindowSlot(const AtzWindowSlot&) = delete;
    AtzWindowSlot& operator=(const AtzWindowSlot&) = delete;
    bool taken() const { return taken_; }

  private:
    bool taken_ = false;
};

const std::vector<std::pair<std::string, std::string>> kTypes{{"Cheque", "Cheque"},
                                                              {"Transferencia", "Transferencia"}};

// The payroll and period part both windows share.
struct AtzEntryWindow : rt::Window {
    const bool REPORT;
    rt::CString<16> TIPO;
    weplo::Frame frame;

    AtzEntryWindow(std::string key, bool report) : rt::Window(std::move(key), ""), REPORT(report) {
        TIPO = "Cheque";
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab1", report ? "Indicar la Forma de Clasificación" : "Parámetros").parent =
            "?Sheet1";
        auto under = [this](rt::Control& c) -> rt::Control& {
            c.parent = "?Tab1";
            return c;
        };
        under(add(K::Prompt, "?Prompt:Tipo", "Tipo:"));
        auto& type = under(add(K::DropList, "?LOC:TIPO"));
        type.var = rt::bind_var(TIPO);
        type.choices = kTypes;
        under(add(K::Prompt, "?Prompt:Nomina", "Nómina:"));
        under(add(K::Entry, "?GLO:TIPO_NOM", "Tipo de Nómina")).var = rt::bind_var(GLO.TIPO_NOM);
        under(add(K::Entry, "?GLO:CLASE_NOM", "Clase de Nómina")).var = rt::bind_var(GLO.CLASE_NOM);
        under(add(K::Button, "?CallLookup", "..."));
        under(add(K::Prompt, "?Prompt:Periodo", "Período:"));
        under(add(K::Entry, "?GLO:ANO", "Año de Proceso")).var = rt::bind_var(GLO.ANO);
        under(add(K::Entry, "?GLO:MES", "Mes de Proceso")).var = rt::bind_var(GLO.MES);
        under(add(K::Entry, "?GLO:PRD", "Periodo de Proceso")).var = rt::bind_var(GLO.PRD);
        under(add(K::Button, "?CallLookup:2", "..."));
        add(K::Button, "?Continuar", "Continuar ");
        add(K::Button, "?Cancelar", report ? "Salir" : "Cancelar");
        add(K::Display, "?GLO:TREG").var = rt::bind_var(GLO.TREG);
        add(K::Display, "?GLO:NMBEMP").var = rt::bind_var(GLO.NMBEMP);
    }

    // The select browse of the key; true when a row was chosen (a cancelled one keeps the
    // person on the field).
    bool browse(const char* key, const char* field) {
        rt::global_request() = rt::kSelectRecord;
        const int answer = run_outside_lookup(key);
        rt::global_response() = answer;
        if (answer == rt::kRequestCompleted) return true;
        focus(field);
        return false;
    }

    void payroll_lookup(bool button) {
        rt::OpenedHere nom(NOM);
        if (button) {
            NOM.clear();
            NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
            // A lookup left without a choice keeps the payroll typed.
            if (browse("NOM:SLCNOM", "?GLO:TIPO_NOM")) {
                GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
                GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
            }
            return;
        }
        if (GLO.TIPO_NOM.blank()) return;
        NOM.clear();
        NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
        NOM.CLASE_NOM = GLO.CLASE_NOM.clip();
        bool chosen = NOM.get(NOM.NOMLLAVE);
        if (!chosen && browse("NOM:SLCNOM", "?GLO:TIPO_NOM")) {
            GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
            chosen = true;
        }
        // The report's window also takes the class of the payroll typed.
        if (chosen && REPORT) GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
    }

    void period_lookup(bool button) {
        rt::OpenedHere cpr(CPR);
        if (!button && GLO.ANO.blank()) return;
        CPR.clear();
        CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
        CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
        CPR.ANO = GLO.ANO.clip();
        CPR.MES = GLO.MES.clip();
        CPR.PERIODO = GLO.PRD.clip();
        if (!button && CPR.get(CPR.CPRLLAVE)) return;
        if (browse("NOM:SLCCPRN", "?GLO:ANO")) {
            GLO.ANO = CPR.ANO.clip();
            GLO.MES = CPR.MES.clip();
            GLO.PRD = CPR.PERIODO.clip();
        }
    }

    // The lookups and the type; true when the control was one of them.
    bool common_accepted(rt::Control& c) {
        const std::string& n = c.name;
        if (n == "?CallLookup" || n == "?GLO:TIPO_NOM") {
            Update();
            payroll_lookup(n == "?CallLookup");
        } else if (n == "?CallLookup:2" || n == "?GLO:ANO") {
            Update();
            period_lookup(n == "?CallLookup:2");
        } else if (n == "?Cancelar") {
            close(rt::kRequestCancelled);
        } else {
            return false;
        }
        Display();
        return true;
    }
};

struct Autorizaciones : AtzEntryWindow {
    const std::string MODE;
    const bool NOT_PAID;

    explicit Autorizaciones(std::string_view mode)
        : AtzEntryWindow("Tosk:Autorizaciones", false),
          MODE(rt::upper(rt::clip(mode))),
          NOT_PAID(MODE == "NP") {
        caption = "Autoriza / No Autoriza Pagos";
        using K = rt::ControlKind;
        auto under = [this](rt::Control& c) -> rt::Control& {
            c.parent = "?Tab1";
            return c;
        };
        under(add(K::Check, "?GLO:G_PRAVEX", "¿Solo un archivo de transferencias?")).var =
            rt::bind_var(MOD.G_PRAVEX);
        under(add(K::Prompt, "?Prompt:Fecha", "Fecha:"));
        auto& date = under(add(K::Entry, "?GLO:F_PRAVEX"));
        date.var = rt::bind_var(MOD.F_PRAVEX);
        date.picture = "@d6.";
        under(add(K::Button, "?Calendario", "..."));
        under(add(K::Prompt, "?Prompt:Nro", "Número del archivo:"));
        under(add(K::DropList, "?GLO:N_PRAVEX")).var = rt::bind_var(MOD.N_PRAVEX);
    }

    void transfer_controls() {
        const bool transfers = rt::upper(TIPO.clip()) == "TRANSFERENCIA";
        hide("?GLO:G_PRAVEX", !transfers);
        const bool file = transfers && MOD.G_PRAVEX != 0;
        for (const char* n :
             {"?Prompt:Fecha", "?GLO:F_PRAVEX", "?Calendario", "?Prompt:Nro", "?GLO:N_PRAVEX"})
            hide(n, !file);
    }

    bool Init() override {
        if (!frame.open(
                *this, "TOSK", key(),
                {"?CallLookup", "?CallLookup:2", "?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?GLO:F_PRAVEX",
                 "?Calendario", "?GLO:ANO", "?GLO:MES", "?GLO:PRD", "?Continuar", "?Cancelar"}))
            return false;
        GLO.QCL.free();
        caption = (NOT_PAID ? " Indicar No pagos de " : " Autorizar ") + TIPO.clip();
        const std::string numbers =
            rt::clip(LEERVSV("Bocra:NroPravex", 0, "Nro Pravex", "Alfanumerica", ""));
        if (rt::Control* list = control("?GLO:N_PRAVEX")) {
            list->choices.clear();
            std::size_t from = 0;
            while (!numbers.empty() && from <= numbers.size()) {
                const std::size_t bar = numbers.find('|', from);
                const std::string one = rt::trim(numbers.substr(
                    from, bar == std::string::npos ? std::string::npos : bar - from));
                if (!one.empty()) list->choices.push_back({one, one});
                if (bar == std::string::npos) break;
                from = bar + 1;
            }
        }
        transfer_controls();
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        if (common_accepted(c)) return;
        const std::string& n = c.name;
        if (n == "?LOC:TIPO" || n == "?GLO:G_PRAVEX") {
            Update();
            transfer_controls();
            Display();
        } else if (n == "?Calendario") {
            Update();
            MOD.F_PRAVEX = O_CALENDAR(MOD.F_PRAVEX);
            Display();
        } else if (n == "?Continuar") {
            Update();
            const long failures = rt::failure_count();
            const bool transfers = rt::upper(TIPO.clip()) == "TRANSFERENCIA";
            const std::string file = transfers && MOD.G_PRAVEX != 0
                                         ? ", archivo de transferencias " + MOD.N_PRAVEX.clip() +
                                               " del " + rt::format_date(MOD.F_PRAVEX, "@D6")
                                         : std::string();
            // The period's payments held as the command holds them: never beside another
            // authorisation of them nor their posting.
            data::WriterLocks locks;
            std::string refused;
            if (DEMLA::take_process_locks(
                    locks, "Tosk:Autorizaciones",
                    DEMLA::payments_locks(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip(), GLO.ANO.clip(),
                                          GLO.MES.clip(), GLO.PRD.clip()),
                    "NO REALIZADO", refused) != data::WriterLocks::Outcome::Taken) {
                AuthorisationRun& run = authorisation_record();
                run = AuthorisationRun{};
                run.result = 1;
                run.refusal = refused;
            } else {
                const std::int32_t result = O_TOSK::GRABACOLAATZ(
                    MODE, TIPO.clip(), "", MOD.G_PRAVEX, MOD.F_PRAVEX, MOD.N_PRAVEX.clip());
                if (result != 0) rt::notice("Por favor Revise mensajes", "Atención");
            }
            // What it wrote, as the command says it.
            const AuthorisationRun& run = last_authorisation();
            rt::report_outcome(authorisation_summary(run, NOT_PAID, transfers, file,
                                                     rt::failure_count() - failures),
                               run.written_run && !run.rolled_back && run.failed == 0);
            close(rt::kRequestCompleted);
        } else {
            Update();
        }
    }
};

struct WinRptAutoriza : AtzEntryWindow {
    rt::CString<16> TIPODATO;

    WinRptAutoriza() : AtzEntryWindow("Tosk:WinRptAutoriza", true) {
        caption = "Informe de Autorizados /Autorizados No pagados";
        using K = rt::ControlKind;
        add(K::Prompt, "?Prompt:Solo", "Sólo los:").parent = "?Tab1";
        auto& kind = add(K::DropList, "?LOC:TIPODATO");
        kind.parent = "?Tab1";
        kind.var = rt::bind_var(TIPODATO);
        kind.choices = {{"Autorizados", "Autorizados"}, {"No Autorizados", "No Autorizados"}};
    }

    bool authorised() const { return rt::upper(TIPODATO.clip()) == "AUTORIZADOS"; }

    void title() {
        caption = authorised() ? " Informe de Autorizaciones " + TIPO.clip()
                               : " Informe de No Autorizados/No pagos de " + TIPO.clip();
    }

    bool Init() override {
        if (!frame.open(*this, "TOSK", key(),
                        {"?CallLookup", "?CallLookup:2", "?GLO:TIPO_NOM", "?GLO:CLASE_NOM",
                         "?GLO:ANO", "?GLO:MES", "?GLO:PRD", "?Continuar", "?Cancelar"}))
            return false;
        GLO.QCL.free();
        TIPODATO = "Autorizados";
        title();
        return true;
    }

    void TakeAccepted(rt::Control& c) override {
        if (common_accepted(c)) return;
        const std::string& n = c.name;
        if (n == "?LOC:TIPO" || n == "?LOC:TIPODATO") {
            Update();
            title();
            Display();
        } else if (n == "?Continuar") {
            Update();
            MOD.QATZ.free();
            // The authorised rows through the loader's mode blank, the rows marked not to be
            // paid through its mode "NP" (without its state condition).
            const std::int32_t result =
                O_TOSK::GRABACOLAATZ(authorised() ? "" : "NP", TIPO.clip(), "R", MOD.G_PRAVEX,
                                     MOD.F_PRAVEX, MOD.N_PRAVEX.clip());
            if (result != 0) rt::notice("Por favor Revise mensajes", "Atención");
            close(rt::kRequestCompleted);
        } else {
            Update();
        }
    }
};

[[maybe_unused]] const bool exported_authorisation_windows =
    (rt::register_procedure("TOSK:AUTORIZACIONES", [] { AUTORIZACIONES(""); }),
     rt::register_procedure("TOSK:WINRPTAUTORIZA", [] { WINRPTAUTORIZA(); }), true);

}  // namespace

namespace {
// A window refused because another one is open: the run says so.
void note_refused_busy() {
    AuthorisationRun& run = authorisation_record();
    run = AuthorisationRun{};
    run.result = 1;
    run.refused_busy = true;
}
}  // namespace

void AUTORIZACIONES(std::string_view mode) {
    AtzWindowSlot slot;
    if (!slot.taken()) return note_refused_busy();
    Autorizaciones w(mode);
    w.Run();
}

void WINRPTAUTORIZA() {
    AtzWindowSlot slot;
    if (!slot.taken()) return note_refused_busy();
    WinRptAutoriza w;
    w.Run();
}

}  // namespace TOSK
