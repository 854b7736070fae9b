// The payroll-period list of the payment posting: "Seleccion de Nominas para
// Contabilizacion" shows GLO.QCN and deletes from it; "Selección de Periodos de Nómina" adds
// one period of the payroll calendar.
#include <string>

#include "common/sql_literals.h"
#include "data/context/posting.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cpr.h"
#include "data/tables/nom.h"
#include "data/weplo.h"
#include "legal/payments/contchq.h"
#include "legal/posting/kernel.h"
#include "legal/posting/window_parts.h"
#include "legal/tosk.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace TOSK {

namespace {

constexpr const char* kSelNomKey = "Tosk:SelNom";
constexpr const char* kListKey = "Tosk:WinSlcNom";

struct SelNom : rt::Window {
    weplo::Frame frame;
    rt::OpenedHere cpr{CPR}, nom{NOM};

    SelNom() : rt::Window(kSelNomKey, "Selección de Periodos de Nómina") {
        using K = rt::ControlKind;
        add(K::Button, "?CallLookup", "...");
        add(K::Prompt, "?Prompt:Nomina", "Nómina:");
        auto& type = add(K::Entry, "?GLO:TIPO_NOM");
        type.var = rt::bind_var(GLO.TIPO_NOM);
        type.picture = "@s2";
        auto& klass = add(K::Entry, "?GLO:CLASE_NOM");
        klass.var = rt::bind_var(GLO.CLASE_NOM);
        klass.picture = "@s2";
        auto& month = add(K::Entry, "?GLO:MES");
        month.var = rt::bind_var(GLO.MES);
        month.picture = "@s2";
        add(K::Prompt, "?Prompt:Periodo", "Periodo:");
        auto& year = add(K::Entry, "?GLO:ANO");
        year.var = rt::bind_var(GLO.ANO);
        year.picture = "@N4";
        auto& period = add(K::Entry, "?GLO:PRD");
        period.var = rt::bind_var(GLO.PRD);
        period.picture = "@s2";
        add(K::Button, "?CallLookup:2", "...");
        add(K::Button, "?Cancel", "Cancelar");
        add(K::Button, "?OkButton", "Seleccionar");
    }

    bool Init() override {
        return frame.open(*this, "TOSK", kSelNomKey,
                          {"?CallLookup", "?GLO:TIPO_NOM", "?GLO:CLASE_NOM", "?GLO:MES", "?GLO:ANO",
                           "?GLO:PRD", "?CallLookup:2", "?Cancel", "?OkButton"});
    }

    int browse(const char* key) {
        return rt::run_with_request(frame.rights_sum, false, rt::kSelectRecord,
                                    [key] { run_outside_lookup(key); });
    }

    void class_follows() {
        if (GLO.TIPO_NOM.blank()) {
            GLO.CLASE_NOM = "";
        } else {
            GLO.CLASE_NOM = NOM.CLASE_NOM.clip();
            disable("?GLO:CLASE_NOM");
        }
    }

    void payroll(bool direct) {
        if (direct) {
            NOM.clear();
            NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
            if (browse("NOM:SLCNOM") == rt::kRequestCompleted) GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
            class_follows();
            return;
        }
        if (GLO.TIPO_NOM.blank()) {
            GLO.CLASE_NOM = "";
            return;
        }
        const std::string sql =
            "SELECT * FROM NOM WHERE NOM.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) +
            " ORDER BY NOM.CLASE_NOM";
        const bool found = NOM.send_sql(sql) && NOM.next();
        rt::clear_error();
        if (!found) {
            NOM.clear();
            NOM.TIPO_NOM = GLO.TIPO_NOM.clip();
            if (browse("NOM:SLCNOM") != rt::kRequestCompleted) {
                focus("?GLO:TIPO_NOM");
                return;
            }
            GLO.TIPO_NOM = NOM.TIPO_NOM.clip();
        }
        class_follows();
    }

    void period_follows() {
        if (GLO.ANO.blank()) {
            GLO.MES = "";
            GLO.PRD = "";
        } else {
            GLO.MES = CPR.MES.clip();
            GLO.PRD = CPR.PERIODO.clip();
            disable("?GLO:MES");
            disable("?GLO:PRD");
        }
    }

    void period(bool direct) {
        if (direct) {
            CPR.clear();
            CPR.ANO = GLO.ANO.clip();
            if (browse("NOM:SLCCPRN") == rt::kRequestCompleted) GLO.ANO = CPR.ANO.clip();
            period_follows();
            return;
        }
        if (GLO.ANO.blank()) {
            GLO.MES = "";
            GLO.PRD = "";
            return;
        }
        if (read_period()) {
            period_follows();
            return;
        }
        CPR.clear();
        CPR.ANO = GLO.ANO.clip();
        if (browse("NOM:SLCCPRN") != rt::kRequestCompleted) {
            focus("?GLO:ANO");
            return;
        }
        GLO.ANO = CPR.ANO.clip();
        period_follows();
    }

    // The calendar row of the five values as they stand.
    static bool read_period() {
        CPR.clear();
        CPR.TIPO_NOM = GLO.TIPO_NOM.clip();
        CPR.CLASE_NOM = GLO.CLASE_NOM.clip();
        CPR.ANO = GLO.ANO.clip();
        CPR.MES = GLO.MES.clip();
        CPR.PERIODO = GLO.PRD.clip();
        const bool found = CPR.get(CPR.CPRLLAVE);
        rt::clear_error();
        return found;
    }

    void accept() {
        if (GLO.TIPO_NOM.blank() && GLO.CLASE_NOM.blank()) {
            rt::notice("No Indico la Nómina", "", rt::Icon::Exclamation);
            focus("?GLO:TIPO_NOM");
            return;
        }
        if (GLO.ANO.blank() && GLO.MES.blank() && GLO.PRD.blank()) {
            rt::notice("No Indico el Periodo ", "Revise", rt::Icon::Exclamation);
            focus("?GLO:ANO");
            return;
        }
        QcnEntry wanted;
        wanted.TIPO_NOM = GLO.TIPO_NOM.clip();
        wanted.CLASE_NOM = GLO.CLASE_NOM.clip();
        wanted.ANO = GLO.ANO.clip();
        wanted.MES = GLO.MES.clip();
        wanted.PERIODO = GLO.PRD.clip();
        const std::string key = data::posting_period_key(wanted);
        for (const QcnEntry& e : GLO.QCN.entries()) {
            if (data::posting_period_key(e) == key) {
                rt::notice("Este Periodo ya existe ", "Revise", rt::Icon::Exclamation);
                focus("?GLO:TIPO_NOM");
                return;
            }
        }
        // The dates are those of the period the five values name, never of another row
        // read before: a period the calendar lacks is refused.
        if (!read_period()) {
            rt::notice("Periodo no definido", "Revise", rt::Icon::Exclamation);
            focus("?GLO:ANO");
            return;
        }
        QcnEntry& b = GLO.QCN.buffer;
        b = wanted;
        b.F_INICIAL = CPR.F_INI;
        b.F_FINAL = CPR.F_FIN;
        b.ESTADO = "0";
        b.DESCRIPCION = "Elegido en la selección";
        data::add_posting_period();
        close(rt::kRequestCompleted);
    }

    void TakeAccepted(rt::Control& c) override {
        Update();
        const std::string& n = c.name;
        if (n == "?GLO:TIPO_NOM" || n == "?CallLookup") {
            payroll(n == "?CallLookup");
        } else if (n == "?GLO:ANO" || n == "?CallLookup:2") {
            period(n == "?CallLookup:2");
        } else if (n == "?OkButton") {
            accept();
            Display();
            return;
        } else if (n == "?Cancel") {
            close(rt::kRequestCancelled);
            return;
        }
        Display();
    }
};

struct WinSlcNom : rt::Window {
    weplo::Frame frame;

    WinSlcNom() : rt::Window(kListKey, "Selección de Nóminas para Contabilización") {
        using K = rt::ControlKind;
        add(K::Sheet, "?Sheet1");
        add(K::Tab, "?Tab:Procesos", "Procesos").parent = "?Sheet1";
        posting::add_period_list(*this, "?Tab:Procesos");
        add(K::Button, "?Close", "Salir");
        add(K::Button, "?Seleccionar", "Seleccionar Nóminas");
        add(K::Button, "?Borrar", "Borrar Nómina");
    }

    bool Init() override {
        return frame.open(*this, "TOSK", kListKey, {"?Close", "?Seleccionar", "?Borrar"});
    }

    void TakeAccepted(rt::Control& c) override {
        const std::string& n = c.name;
        if (n == "?Seleccionar") {
            SELNOM();
        } else if (n == "?Borrar") {
            posting::remove_selected_period(*this);
        } else if (n == "?Close") {
            close(rt::kRequestCompleted);
            return;
        }
        Display();
    }
};

}  // namespace

void SELNOM() {
    SelNom w;
    rt::global_response() = w.Run();
}

void WINSLCNOM() {
    WinSlcNom w;
    rt::global_response() = w.Run();
}

}  // namespace TOSK
