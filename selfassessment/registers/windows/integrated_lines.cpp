// "Consulta de la planilla integrada por empleado": the detail lines of the integrated return of
// one employee and period, within the user's data access, with their totals.
#include <string>
#include <vector>

#include "common/access.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/emp.h"
#include "data/tables/mua.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/period_words.h"
#include "runtime/text.h"
#include "selfassessment/registers/windows/framed.h"
#include "selfassessment/registers/windows/integrated_line_form.h"
#include "selfassessment/registers/windows/registers.h"

namespace {

// Lists the MUA lines of the employee in EMP's buffer for the year and month in GLO, and adds up
// their days, bases and contributions. SLCMUAEMP opens the tables and runs the window; Init builds
// the SQL condition, lets the base class read the rows, and only then calls sum. Rows and totals
// both pass through MUA's single buffer: a row is restored into it, its fields are read, and the
// previous contents are put back. The caller must have EMP and GLO filled beforehand, since they
// supply the employee and the period.
struct Totals {
    double DIAS_PENS = 0, DIAS_SALUD = 0, DIAS_ARP = 0, DIAS_CCF = 0;
    double IBC_PENSION = 0, IBC_SALUD = 0, IBC_ARP = 0, IBC_CCF = 0;
    double COTIZ_PENSION = 0, COTIZ_SALUD = 0, COTIZ_ARP = 0, APOR_CCF = 0;
};

struct LinesList : QIRNA::FramedBrowse {
    // The displays are bound to the addresses of these fields, so the totals are changed in place
    // and live as long as the window.
    Totals TOT;
    LinesList()
        : QIRNA::FramedBrowse("Qirna:SlcMUAemp", "Consulta de la planilla integrada por empleado",
                              MUA, "SELECT * FROM MUA", "PER_APO") {
        range_fields = {"EMPLEADO"};
        // The order is shared: headings are made from this list, while the technical indexes and
        // the cells of the row function follow it by position. A column added here needs its cell
        // at the same place.
        columns = {"Dias_pens",     "Dias_salud",  "Dias_arp",  "Dias_ccf",
                   "Ibc_pension",   "Ibc_salud",   "Ibc_arp",   "Ibc_ccf",
                   "Cotiz_pension", "Cotiz_salud", "Cotiz_arp", "Apor_ccf",
                   "Empleado",      "Per_apo",     "Tipo_reg",  "Cnsmua"};
        add(rt::ControlKind::Display, "?EMP:EMPLEADO").var = rt::bind_var(EMP.EMPLEADO);
        add(rt::ControlKind::Display, "?EMP:APELLIDO").var = rt::bind_var(EMP.APELLIDO);
        add(rt::ControlKind::Display, "?EMP:NOMBRE").var = rt::bind_var(EMP.NOMBRE);
        add(rt::ControlKind::Display, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        const std::pair<const char*, double*> totals[] = {
            {"?TOT:DIAS_PENS", &TOT.DIAS_PENS},
            {"?TOT:DIAS_SALUD", &TOT.DIAS_SALUD},
            {"?TOT:DIAS_ARP", &TOT.DIAS_ARP},
            {"?TOT:DIAS_CCF", &TOT.DIAS_CCF},
            {"?TOT:IBC_PENSION", &TOT.IBC_PENSION},
            {"?TOT:IBC_SALUD", &TOT.IBC_SALUD},
            {"?TOT:IBC_ARP", &TOT.IBC_ARP},
            {"?TOT:IBC_CCF", &TOT.IBC_CCF},
            {"?TOT:COTIZ_PENSION", &TOT.COTIZ_PENSION},
            {"?TOT:COTIZ_SALUD", &TOT.COTIZ_SALUD},
            {"?TOT:COTIZ_ARP", &TOT.COTIZ_ARP},
            {"?TOT:APOR_CCF", &TOT.APOR_CCF}};
        // The picture is chosen by the control's name: "?TOT:DIAS_SALUD" contains DIAS and gets
        // the plain number, "?TOT:IBC_SALUD" does not and gets the money one.
        for (const auto& [name, v] : totals) {
            auto& c = add(rt::ControlKind::Display, name);
            c.var = rt::bind_var(*v);
            c.picture = std::string(name).find("DIAS") != std::string::npos ? "@n-8" : "@N$-15";
        }
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        control("?Close")->text = "Salir";
        secured = {"?Select", "?Close", "?Help"};
        // Headed as the employee's lines list heads the same fields; the line's type and
        // number are the administrator's to look at.
        rt::Control& list = *control("?Browse:1");
        // The heading table is keyed in capitals, so "Dias_pens" is looked up as DIAS_PENS; a
        // field without a heading shows its own name.
        for (const std::string& f : columns) {
            const char* heading = BENO2::integrated_line_heading(rt::upper(f));
            list.list.columns.push_back(heading ? heading : f);
        }
        // Zero-based positions: twelve figures take 0 to 11, Empleado 12, Per_apo 13, so Tipo_reg
        // is 14 and Cnsmua 15.
        list.list.technical = {14, 15};
        // Must return sixteen cells in the order of the columns. The buffer is put back after
        // reading, so drawing a row does not change the line the rest of the window is working on.
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot kept = MUA.snapshot();
            MUA.restore(row(i));
            const auto d = [](double days) { return rt::num_text(days); };
            const auto v = [](double value) { return BENO2::integrated_line_amount(value); };
            std::vector<std::string> cells{
                d(MUA.DIAS_PENS),     d(MUA.DIAS_SALUD),
                d(MUA.DIAS_ARP),      d(MUA.DIAS_CCF),
                v(MUA.IBC_PENSION),   v(MUA.IBC_SALUD),
                v(MUA.IBC_ARP),       v(MUA.IBC_CCF),
                v(MUA.COTIZ_PENSION), v(MUA.COTIZ_SALUD),
                v(MUA.COTIZ_ARP),     v(MUA.APOR_CCF),
                MUA.EMPLEADO.clip(),  rt::kept_month_words(MUA.PER_APO.clip()),
                MUA.TIPO_REG.clip(),  std::to_string(MUA.CNSMUA)};
            MUA.restore(kept);
            return cells;
        };
    }

    // The totals of the lines listed; a failed read keeps the previous ones.
    void sum() {
        // Adding starts from zero in a local, so a repeated call does not count lines twice; two
        // lines of 15 days give 30, and an empty list gives zeros. Rows are numbered from 1.
        Totals t;
        for (std::size_t i = 1; i <= row_count(); ++i) {
            const rt::RecordSnapshot kept = MUA.snapshot();
            MUA.restore(row(i));
            t.DIAS_PENS += MUA.DIAS_PENS;
            t.DIAS_SALUD += MUA.DIAS_SALUD;
            t.DIAS_ARP += MUA.DIAS_ARP;
            t.DIAS_CCF += MUA.DIAS_CCF;
            t.IBC_PENSION += MUA.IBC_PENSION;
            t.IBC_SALUD += MUA.IBC_SALUD;
            t.IBC_ARP += MUA.IBC_ARP;
            t.IBC_CCF += MUA.IBC_CCF;
            t.COTIZ_PENSION += MUA.COTIZ_PENSION;
            t.COTIZ_SALUD += MUA.COTIZ_SALUD;
            t.COTIZ_ARP += MUA.COTIZ_ARP;
            t.APOR_CCF += MUA.APOR_CCF;
            MUA.restore(kept);
        }
        TOT = t;
    }

    // The condition has to be in sql_filter before the base Init, and sum has to follow it because
    // it walks the rows listed. The period is year and month text joined unpadded: "2024" and "03"
    // match PER_APO 202403.
    bool Init() override {
        MUA.clear();
        MUA.EMPLEADO = EMP.EMPLEADO.clip();
        // Detail lines are written as "02"; "2" as the return names them.
        std::string filter = "TIPO_REG IN (" + FNSQLFMT("2") + ", " + FNSQLFMT("02") + ") AND " +
                             "PER_APO = " + FNSQLFMT(GLO.ANO.clip() + GLO.MES.clip()) + " AND " +
                             "EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str());
        // Emptied first so that a condition left by an earlier window is not taken for this one's;
        // the text is read back after O_VERSELFSV.
        GLO.FILTRO_SELF = "";
        WEP.SELFSV = SelfServiceGroup{};
        WEP.SELFSV.TABLA = "EMP";
        O_VERSELFSV(0, 9);
        // The data access on the line's employee: a condition the user may not pass lists
        // nothing; one the database refuses lists nothing either.
        if (!GLO.FILTRO_SELF.blank()) {
            // The condition is applied to EMP inside a subquery, and its parentheses keep an OR
            // within it from escaping the WHERE.
            filter += " AND EMPLEADO IN (SELECT EMP.EMPLEADO FROM EMP WHERE " +
                      GLO.FILTRO_SELF.clip() + ")";
        }
        sql_filter = filter;
        if (!QIRNA::FramedBrowse::Init()) return false;
        sum();
        return true;
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

}  // namespace

namespace QIRNA {

// The tables are declared before the window, so the window is destroyed first and its bound
// buffers outlast it.
void SLCMUAEMP() {
    rt::OpenedHere mua(MUA), ama(AMA), emp(EMP);
    rt::global_request() = 0;
    LinesList w;
    w.Run();
}

}  // namespace QIRNA
