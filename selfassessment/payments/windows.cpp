#include "selfassessment/payments/windows.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/lookups.h"
#include "data/tables/cat.h"
#include "data/tables/cch.h"
#include "data/tables/ccs.h"
#include "data/tables/ess.h"
#include "data/tables/pgd.h"
#include "data/tables/puc.h"
#include "data/tables/ser.h"
#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/payments/current_account.h"
#include "selfassessment/registers/windows/framed.h"

namespace {

// An amount of the lists with its "$", as the office reads one.
std::string money(double v) {
    return rt::trim(rt::format_number(v, "@n$-18.2"));
}

std::string cut15(std::string_view s) {
    return std::string(rt::first_chars(rt::clip(s), 15));
}

// The display fields of the lists: a description cut to 15, blank when its row is missing.
std::string entity_name(const std::string& code) {
    rt::OpenedHere ess(ESS);
    const rt::RecordSnapshot kept = ESS.snapshot();
    ESS.clear();
    ESS.EMP_SS = code;
    const std::string name = ESS.get(ESS.ESSLLAVE) ? cut15(ESS.DESCRIPCION.str()) : "";
    ESS.restore(kept);
    return name;
}

std::string service_name(const std::string& code) {
    rt::OpenedHere ser(SER);
    const rt::RecordSnapshot kept = SER.snapshot();
    SER.clear();
    SER.SERVICIO = code;
    const std::string name = SER.get(SER.SERLLAVE) ? cut15(SER.DESCRIPCION.str()) : "";
    SER.restore(kept);
    return name;
}

std::string row_name(const std::string& service, const std::string& number) {
    rt::OpenedHere pgd(PGD);
    const rt::RecordSnapshot kept = PGD.snapshot();
    PGD.clear();
    PGD.SERVICIO = service;
    PGD.RENGLON = number;
    const std::string name = PGD.get(PGD.PGDLLAVE) ? cut15(PGD.DESCRIPCION.str()) : "";
    PGD.restore(kept);
    return name;
}

// A list of one table's rows read by a statement, each a snapshot of the buffer; the row
// selected is put back into the buffer.
struct RowList {
    RowList(rt::Table& t, std::function<std::vector<std::string>()> c)
        : table(t), cells(std::move(c)) {}
    rt::Table& table;
    std::function<std::vector<std::string>()> cells;  // of the row in the buffer
    std::vector<rt::RecordSnapshot> rows;
    std::size_t current = 0;
    rt::Control* control = nullptr;

    void attach(rt::Control& c, std::vector<std::string> headings) {
        control = &c;
        c.list.columns = std::move(headings);
        c.list.count = [this] { return rows.size(); };
        c.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot kept = table.snapshot();
            table.restore(rows.at(i - 1));
            std::vector<std::string> v = cells();
            table.restore(kept);
            return v;
        };
        c.list.fetch = [this](std::size_t i) { select(i); };
    }
    // Reads the rows again, keeping the selection's place (the first row when it is gone);
    // `keep` drops a row read. No row: nothing selected and the buffer cleared.
    void load(const std::string& sql, const std::function<bool()>& keep = {}) {
        const std::size_t was = current;
        rows.clear();
        current = 0;
        if (table.send_sql(sql)) {
            while (table.next()) {
                if (!keep || keep()) rows.push_back(table.snapshot());
            }
        }
        if (rt::error_code() != rt::kNoError && rt::error_code() != rt::kNoRecordAvailable) {
            // A list the database refused shows no row, and says why.
            rows.clear();
            rt::stop(rt::error_text() + " " + rt::driver_message() + " " + sql);
        }
        table.clear();
        if (!rows.empty()) select(was >= 1 && was <= rows.size() ? was : 1);
        if (control) control->selected = current;
    }
    void select(std::size_t i) {
        current = i;
        table.restore(rows.at(i - 1));
        if (control) control->selected = i;
    }
    // The row selected back in the buffer; false when none is.
    bool take() {
        if (current == 0) return false;
        table.restore(rows.at(current - 1));
        return true;
    }
};

std::string period_condition(const std::string& year, const std::string& month) {
    return " WHERE ANO = " + FNSQLFMT(year) + " AND MES = " + FNSQLFMT(month);
}

std::string payment_rows_sql(const std::string& year, const std::string& month) {
    return "SELECT * FROM CCS" + period_condition(year, month) +
           " ORDER BY EMP_SS, SUCURSAL, SERVICIO";
}

// The lines of the payment row in CCS's buffer, in row-number order.
std::string lines_sql() {
    return "SELECT * FROM CCH" + period_condition(CCS.ANO.clip(), CCS.MES.clip()) +
           " AND EMP_SS = " + FNSQLFMT(CCS.EMP_SS.clip()) +
           " AND SUCURSAL = " + FNSQLFMT(CCS.SUCURSAL.clip()) +
           " AND SERVICIO = " + FNSQLFMT(CCS.SERVICIO.clip()) + " ORDER BY RENGLON, CNSCCH";
}

std::vector<std::string> payment_cells() {
    return {CCS.EMP_SS.clip(),
            entity_name(CCS.EMP_SS.clip()),
            CCS.SUCURSAL.clip(),
            CCS.SERVICIO.clip(),
            service_name(CCS.SERVICIO.clip()),
            money(CCS.VLR_LIQ),
            money(CCS.VLR_FACT),
            money(CCS.VLR_PAG)};
}

// A window of the current account with the frame at Init, and the line list's update
// buttons by the user's rights: when any rights flag is set each shows only with its right;
// a hidden button loses its action; the pop-ups go when a button is hidden or a right is
// missing.
struct AccountWindow : rt::Window {
    AccountWindow(std::string key, std::string caption, std::vector<std::string> secured)
        : rt::Window(std::move(key), std::move(caption)), secured_(std::move(secured)) {}
    weplo::Frame frame;
    std::vector<std::string> secured_;
    std::string insert_button = "?Insert", change_button = "?Change", delete_button = "?Delete";
    std::vector<std::string> lists;

    bool Init() override {
        if (!frame.open(*this, "QIRNA", key(), secured_)) return false;
        const std::pair<std::string, bool> buttons[] = {{insert_button, WEP.A_ADI != 0},
                                                        {change_button, WEP.A_MOD != 0},
                                                        {delete_button, WEP.A_BOR != 0}};
        bool drop_popups = false;
        for (const auto& [name, may] : buttons) {
            rt::Control* b = control(name);
            if (!b) continue;
            if (frame.rights_sum != 0 && !may) b->hidden = true;
            if (b->hidden) b->action = false;
            drop_popups |= b->hidden || (frame.rights_sum != 0 && !may);
        }
        for (const std::string& l : lists) {
            if (rt::Control* c = control(l)) c->popup = !drop_popups;
        }
        for (rt::Control& c : controls()) {
            if (c.hidden && c.kind == rt::ControlKind::Button) c.action = false;
        }
        return true;
    }

    void help() { O_TRAERTF(rt::replace_all(key(), ":", "_")); }
};

// The line list of a payment row, shared by the billing and the authorisation: insert,
// change and delete through the line form, then the row's totals recomputed by `recompute`
// whatever the answer.
struct LineList {
    RowList lines{CCH, {}};
    RowList& payments;
    explicit LineList(RowList& p) : payments(p) {}

    void load() {
        if (payments.take()) {
            lines.load(lines_sql());
        } else {
            lines.rows.clear();
            lines.current = 0;
            if (lines.control) lines.control->selected = 0;
        }
    }

    // False when there was nothing to act on (no payment row, or no line to change).
    bool update(int request, int rights_sum, const std::function<bool()>& recompute) {
        if (!payments.take()) return false;
        if (request != rt::kInsertRecord && !lines.take()) return false;
        if (request == rt::kInsertRecord) {
            CCH.clear();
            CCH.ANO = CCS.ANO.clip();
            CCH.MES = CCS.MES.clip();
            CCH.EMP_SS = CCS.EMP_SS.clip();
            CCH.SUCURSAL = CCS.SUCURSAL.clip();
            CCH.SERVICIO = CCS.SERVICIO.clip();
        }
        rt::run_with_request(rights_sum, false, request, [] { BENO2::FRMDETALLE(); });
        payments.take();
        recompute();
        return true;
    }
};

std::vector<std::string> line_cells_billing() {
    return {CCH.RENGLON.clip(),  row_name(CCH.SERVICIO.clip(), CCH.RENGLON.clip()),
            money(CCH.VLR_LIQ),  money(CCH.VLR_PAG),
            money(CCH.VLR_FACT), CCH.DOCUMENTO.clip()};
}

std::vector<std::string> line_cells_payments() {
    return {CCH.RENGLON.clip(), row_name(CCH.SERVICIO.clip(), CCH.RENGLON.clip()),
            money(CCH.VLR_FACT), money(CCH.VLR_LIQ), money(CCH.VLR_PAG)};
}

struct Billing : AccountWindow {
    // The calendar's dates with "/" between their parts, as the office reads a date.
    RowList calendars{CAT, [] {
                          return std::vector<std::string>{CAT.ANO.clip(),
                                                          CAT.MES.clip(),
                                                          cut15(CAT.DESCRIPCION.str()),
                                                          rt::format_date(CAT.F_INI, "@d6"),
                                                          rt::format_date(CAT.F_FIN, "@d6"),
                                                          rt::format_date(CAT.F_LGAP, "@d6"),
                                                          rt::format_date(CAT.F_LPAP, "@d6"),
                                                          CAT.ESTADO.clip()};
                      }};
    RowList payments{CCS, payment_cells};
    LineList lines{payments};
    std::string year;

    Billing()
        : AccountWindow("Beno2:Facturacion", "Facturación",
                        {"?CAT:ANO", "?Close", "?Help", "?Insert:3", "?Change:3", "?Delete:3"}) {
        insert_button = "?Insert:3";
        change_button = "?Change:3";
        delete_button = "?Delete:3";
        lists = {"?Browse:1", "?Browse:2", "?Browse:3"};
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab:1", "Períodos").parent = "?CurrentTab";
        add(rt::ControlKind::Prompt, "?CAT:ANO:Prompt", "Año:").parent = "?Tab:1";
        auto& y = add(rt::ControlKind::Entry, "?CAT:ANO");
        y.picture = "@s4";
        y.var = rt::bind_var(year);
        y.parent = "?Tab:1";
        calendars.attach(
            add(rt::ControlKind::List, "?Browse:1", "Registro de Calendario de Autoliquidación"),
            {"Año", "Mes", "Descripción", "Inicial", "Final", "Grande", "Pequeño", "Estado"});
        add(rt::ControlKind::Tab, "?Tab:2", "Cuenta Corriente").parent = "?CurrentTab";
        payments.attach(add(rt::ControlKind::List, "?Browse:2", "Registro de Cuentas Corrientes"),
                        {"Administradora", "Razón Social", "Sucursal", "Servicio", "Descripción",
                         "Valor Liquidado", "Facturado", "Pago/Saldo"});
        add(rt::ControlKind::Tab, "?Tab:3", "Detalle de Cuenta").parent = "?CurrentTab";
        lines.lines.cells = line_cells_billing;
        lines.lines.attach(
            add(rt::ControlKind::List, "?Browse:3", "Registro Detalle de Cuenta Corriente"),
            {"Renglón", "Descripción", "Liquidado", "Pago/Saldo", "Facturado", "Nro de Documento"});
        add(rt::ControlKind::Button, "?Insert:3", "&Insertar");
        add(rt::ControlKind::Button, "?Change:3", "&Cambiar");
        add(rt::ControlKind::Button, "?Delete:3", "&Borrar");
        add(rt::ControlKind::Button, "?Close", "Salir");
        add(rt::ControlKind::Button, "?Help", "Ayuda");
    }

    void load_calendars() {
        // Only the closed periods.
        calendars.load("SELECT * FROM CAT ORDER BY ANO, MES, TIPO_PLANILLA",
                       [] { return CAT.ESTADO.clip() == "1"; });
        load_payments();
    }
    void load_payments() {
        if (calendars.take()) {
            payments.load(payment_rows_sql(CAT.ANO.clip(), CAT.MES.clip()));
        } else {
            payments.rows.clear();
            payments.current = 0;
            payments.control->selected = 0;
        }
        lines.load();
    }

    bool Init() override {
        if (!AccountWindow::Init()) return false;
        load_calendars();
        return true;
    }

    void TakeNewSelection(rt::Control& c) override {
        if (c.name == "?Browse:1") {
            load_payments();
            Display();
        } else if (c.name == "?Browse:2") {
            lines.load();
            Display();
        }
    }

    void line(int request) {
        const bool acted =
            lines.update(request, frame.rights_sum, [] { return BENO2::store_invoiced_total(); });
        if (!acted) return;
        payments.load(payment_rows_sql(CAT.ANO.clip(), CAT.MES.clip()));
        lines.load();
        Display();
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?CAT:ANO") {
            Update();
            // The first closed period of the year typed, or after it.
            for (std::size_t i = 1; i <= calendars.rows.size(); ++i) {
                CAT.restore(calendars.rows[i - 1]);
                if (rt::compare_text(CAT.ANO.clip(), rt::clip(year)) >= 0) {
                    calendars.select(i);
                    break;
                }
            }
            calendars.take();
            load_payments();
            Display();
        } else if (c.name == "?Insert:3") {
            line(rt::kInsertRecord);
        } else if (c.name == "?Change:3") {
            line(rt::kChangeRecord);
        } else if (c.name == "?Delete:3") {
            line(rt::kDeleteRecord);
        } else if (c.name == "?Close") {
            close(rt::kRequestCancelled);
        } else if (c.name == "?Help") {
            help();
        }
    }
};

struct Payments : AccountWindow {
    RowList payments{CCS, [] {
                         return std::vector<std::string>{CCS.EMP_SS.clip(),
                                                         entity_name(CCS.EMP_SS.clip()),
                                                         CCS.SUCURSAL.clip(),
                                                         CCS.SERVICIO.clip(),
                                                         service_name(CCS.SERVICIO.clip()),
                                                         money(CCS.VLR_FACT),
                                                         money(CCS.VLR_LIQ),
                                                         money(CCS.VLR_PAG),
                                                         CCS.CAJA.clip()};
                     }};
    LineList lines{payments};
    std::string year, month;

    Payments()
        : AccountWindow(
              "Beno2:Pagos", "Autorizar Pagos",
              {"?Select:2", "?Insert", "?Change:2", "?Delete", "?Autoriza", "?Close", "?Help"}) {
        change_button = "?Change:2";
        lists = {"?Browse:1", "?Browse:2"};
        add(rt::ControlKind::Prompt, "?GLO:ANO:Prompt", "Período de Autoliquidación:");
        auto& y = add(rt::ControlKind::Entry, "?GLO:ANO");
        y.picture = "@s4";
        y.var = rt::bind_var(year);
        y.read_only = true;
        auto& m = add(rt::ControlKind::Entry, "?GLO:MES");
        m.picture = "@s2";
        m.var = rt::bind_var(month);
        m.read_only = true;
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab:1", "Por Entidad").parent = "?CurrentTab";
        payments.attach(add(rt::ControlKind::List, "?Browse:1", "Autorizar Pagos"),
                        {"Administradora", "Razón Social", "Sucursal", "Servicio", "Descripción",
                         "Facturado", "Liquidado", "Pago/Saldo", "Entidad o Caja"});
        add(rt::ControlKind::Button, "?Select:2", "&Seleccionar").hidden = true;
        lines.lines.cells = line_cells_payments;
        lines.lines.attach(
            add(rt::ControlKind::List, "?Browse:2", "Registro Detalle de Cuenta Corriente"),
            {"Renglón", "Descripción", "Facturado", "Liquidado", "Pago/Saldo"});
        add(rt::ControlKind::Button, "?Insert", "&Insertar");
        add(rt::ControlKind::Button, "?Change:2", "&Cambiar");
        add(rt::ControlKind::Button, "?Delete", "&Borrar");
        add(rt::ControlKind::Button, "?Autoriza", "&Autorizar");
        add(rt::ControlKind::Button, "?Close", "Salir");
        add(rt::ControlKind::Button, "?Help", "Ayuda");
    }

    void reload() {
        payments.load(payment_rows_sql(year, month));
        lines.load();
    }

    bool Init() override {
        if (!AccountWindow::Init()) return false;
        year = GLO.ANO.clip();
        month = GLO.MES.clip();
        reload();
        return true;
    }

    void TakeNewSelection(rt::Control& c) override {
        if (c.name == "?Browse:1") {
            lines.load();
            Display();
        }
    }

    void line(int request) {
        if (!lines.update(request, frame.rights_sum, [] { return BENO2::store_paid_totals(); }))
            return;
        reload();
        Display();
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Insert") {
            line(rt::kInsertRecord);
        } else if (c.name == "?Change:2") {
            line(rt::kChangeRecord);
        } else if (c.name == "?Delete") {
            line(rt::kDeleteRecord);
        } else if (c.name == "?Autoriza") {
            // Without a selected row there is nothing to authorise.
            if (!payments.take()) return;
            rt::global_request() = rt::kChangeRecord;
            BENO2::FRMPAGOS();
            reload();
            Display();
        } else if (c.name == "?Close") {
            close(rt::kRequestCancelled);
        } else if (c.name == "?Help") {
            help();
        }
    }
};

struct Chooser : AccountWindow {
    Chooser()
        : AccountWindow("Beno2:SlcPagos", "Pagos/Deducciones",
                        {"?Cancel", "?Button2", "?Button3"}) {
        add(rt::ControlKind::Prompt, "?Prompt1", "Período a Liquidar:");
        const std::pair<const char*, rt::Binding> shown[] = {
            {"?CAT:ANO", rt::bind_var(CAT.ANO)},
            {"?CAT:MES", rt::bind_var(CAT.MES)},
            {"?CAT:DESCRIPCION", rt::bind_var(CAT.DESCRIPCION)},
            {"?CAT:F_INI", rt::bind_var(CAT.F_INI)},
            {"?CAT:F_FIN", rt::bind_var(CAT.F_FIN)}};
        for (const auto& [name, var] : shown) {
            auto& e = add(rt::ControlKind::Entry, name);
            e.var = var;
            e.read_only = true;
        }
        control("?CAT:ANO")->picture = "@s4";
        control("?CAT:MES")->picture = "@s2";
        control("?CAT:DESCRIPCION")->picture = "@s15";
        control("?CAT:F_INI")->picture = "@d6.";
        control("?CAT:F_FIN")->picture = "@d6.";
        add(rt::ControlKind::Button, "?Button2", "Por Periodos de Autoliquidación");
        add(rt::ControlKind::Button, "?Button3", "Del Período Autoliquidado");
        add(rt::ControlKind::Button, "?Cancel", "Salir");
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?Button2" || c.name == "?Button3") {
            // The period's calendar row as the main window left it, whatever the windows read.
            const rt::RecordSnapshot kept = CAT.snapshot();
            if (c.name == "?Button2") {
                BENO2::FACTURACION();
            } else {
                BENO2::PAGOS();
            }
            CAT.restore(kept);
            Display();
        } else if (c.name == "?Cancel") {
            close(rt::kRequestCancelled);
        }
    }
};

struct LineForm : QIRNA::FramedForm {
    LineForm()
        : QIRNA::FramedForm("Beno2:FrmDetalle", "Registro de Detalle de Cuenta Corriente", CCH) {
        insert_text = "Insertando Detalle de Cuenta Corriente";
        change_text = "Cambiando Detalle de Cuenta Corriente";
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab:1", "General").parent = "?CurrentTab";
        const struct {
            const char* field;
            const char* prompt;
            const char* picture;
            bool read_only;
            const char* lookup;
        } fields[] = {
            {"ANO", "Período de Autoliquidación :", "@s4", true, nullptr},
            {"MES", nullptr, "@s2", true, nullptr},
            {"EMP_SS", "Entidad Administradora :", "@s2", true, nullptr},
            {"SUCURSAL", "Sucursal :", "@s12", true, nullptr},
            {"SERVICIO", "Servicio :", "@s2", true, nullptr},
            {"RENGLON", "Número del renglón :", "@s5", false, "?CallLookup"},
            {"VLR_PAG", "Pago/Saldo :", "@n-18.2", false, nullptr},
            {"DOCUMENTO", "Nro de Documento :", "@s9", false, nullptr},
            {"CTA_CONT", "Cuenta Contable", "@s20", false, "?CallLookup:2"},
            {"NATURA_CONT", "Naturaleza :", "", false, nullptr},
            {"CTA_CRZ", "Contrapartida", "@s20", false, "?CallLookup:3"},
        };
        for (const auto& f : fields) {
            const std::string name = std::string("?CCH:") + f.field;
            if (f.prompt)
                add(rt::ControlKind::Prompt, name + ":Prompt", f.prompt).parent = "?Tab:1";
            const bool side = std::string(f.field) == "NATURA_CONT";
            auto& e = add(side ? rt::ControlKind::DropList : rt::ControlKind::Entry, name);
            e.var = QIRNA::field_binding(CCH, f.field);
            e.picture = f.picture;
            e.read_only = f.read_only;
            e.parent = "?Tab:1";
            if (side) e.choices = {{"Debito", "Debito"}, {"Credito", "Credito"}};
            if (f.lookup) add(rt::ControlKind::Button, f.lookup, "...").parent = "?Tab:1";
        }
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        secured = {"?CCH:ANO",       "?CCH:MES",      "?CCH:EMP_SS",   "?CCH:SUCURSAL",
                   "?CCH:SERVICIO",  "?CCH:RENGLON",  "?CallLookup",   "?CCH:VLR_PAG",
                   "?CCH:DOCUMENTO", "?CCH:CTA_CONT", "?CallLookup:2", "?CCH:CTA_CRZ",
                   "?CallLookup:3",  "?OK",           "?Cancel",       "?Help"};
    }

    // A new line belongs to the payment row in CCS's buffer and starts on the debit side.
    bool PrimeRecord() override {
        CCH.ANO = CCS.ANO.clip();
        CCH.MES = CCS.MES.clip();
        CCH.EMP_SS = CCS.EMP_SS.clip();
        CCH.SUCURSAL = CCS.SUCURSAL.clip();
        CCH.SERVICIO = CCS.SERVICIO.clip();
        CCH.NATURA_CONT = "Debito";
        return true;
    }

    bool Init() override {
        rt::global_response() = rt::kRequestCancelled;
        if (!QIRNA::FramedForm::Init()) return false;
        // The service of the payment row, whose rows the lookup lists.
        SER.clear();
        SER.SERVICIO = CCS.SERVICIO.clip();
        if (!SER.get(SER.SERLLAVE)) {
            SER.clear();
            SER.SERVICIO = CCS.SERVICIO.clip();
        }
        return true;
    }

    bool in_view() const { return request == rt::kViewRecord; }

    bool row_lookup() {
        return rt::run_with_request(frame.rights_sum, in_view(), rt::kSelectRecord,
                                    [] { BENO2::SLCPGD(); }) == rt::kRequestCompleted;
    }

    // A blank account or side takes the one of the row found or chosen.
    void row_defaults() {
        if (CCH.CTA_CONT.blank()) CCH.CTA_CONT = PGD.CTA_CONT.clip();
        if (CCH.NATURA_CONT.blank()) CCH.NATURA_CONT = PGD.NATURA_CONT.clip();
    }

    void row_number(bool button) {
        Update();
        PGD.clear();
        PGD.SERVICIO = CCH.SERVICIO.clip();
        PGD.RENGLON = CCH.RENGLON.clip();
        if (button) {
            if (!row_lookup()) return;
            CCH.RENGLON = PGD.RENGLON.clip();
        } else {
            // A blank row number names no row: nothing is filled.
            if (CCH.RENGLON.blank()) return;
            if (!PGD.get(PGD.PGDLLAVE)) {
                if (!row_lookup()) {
                    focus("?CCH:RENGLON");
                    return;
                }
                CCH.RENGLON = PGD.RENGLON.clip();
            }
        }
        row_defaults();
        Display();
    }

    bool account_lookup() {
        return rt::run_with_request(frame.rights_sum, in_view(), rt::kSelectRecord, [] {
                   run_outside_lookup("XOBE0:BRWPUC");
               }) == rt::kRequestCompleted;
    }

    void account(const char* field, bool button) {
        Update();
        const std::string name = std::string("?CCH:") + field;
        const std::string typed = CCH.field_text(field);
        PUC.clear();
        PUC.CUENTA = rt::clip(typed);
        if (!button) {
            if (rt::clip(typed).empty() || PUC.get(PUC.PUCLLAVE)) return;
            PUC.CUENTA = rt::clip(typed);
        }
        if (account_lookup()) {
            CCH.set_field_text(field, PUC.CUENTA.clip());
            Display();
        } else if (!button) {
            focus(name);
        }
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?CCH:RENGLON" || c.name == "?CallLookup") {
            row_number(c.name == "?CallLookup");
        } else if (c.name == "?CCH:CTA_CONT" || c.name == "?CallLookup:2") {
            account("CTA_CONT", c.name == "?CallLookup:2");
        } else if (c.name == "?CCH:CTA_CRZ" || c.name == "?CallLookup:3") {
            account("CTA_CRZ", c.name == "?CallLookup:3");
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedForm::TakeAccepted(c);
        }
    }
};

struct RowLookup : QIRNA::FramedBrowse {
    std::string locator;
    RowLookup()
        : QIRNA::FramedBrowse("Beno2:SlcPGD", "Consultar Pagos por Servicio", PGD,
                              "SELECT * FROM PGD", "RENGLON") {
        columns = {"Renglón", "Descripción", "Signo", "COD_NOVEDAD"};
        control("?Browse:1")->text = "Consulta de Pagos/Descuentos por Servicio";
        control("?Browse:1")->list.columns = {"Renglón", "Descripción", "Signo", "Novedad"};
        add(rt::ControlKind::Display, "?SER:SERVICIO").var = rt::bind_var(SER.SERVICIO);
        add(rt::ControlKind::Display, "?SER:DESCRIPCION").var = rt::bind_var(SER.DESCRIPCION);
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab:1", "Por Servicio").parent = "?CurrentTab";
        add(rt::ControlKind::Prompt, "?PGD:RENGLON:Prompt", "Número Del Renglón:").parent =
            "?Tab:1";
        auto& e = add(rt::ControlKind::Entry, "?PGD:RENGLON");
        e.picture = "@n05";
        e.var = rt::bind_var(locator);
        e.parent = "?Tab:1";
        for (const char* b : {"?Insert", "?Change", "?Delete"}) hide(b);
        control("?Close")->text = "Salir";
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        secured = {"?Select", "?PGD:RENGLON", "?Close", "?Help"};
    }
    bool Init() override {
        sql_filter = "SERVICIO = " + FNSQLFMT(SER.SERVICIO.clip());
        return QIRNA::FramedBrowse::Init();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?PGD:RENGLON") {
            Update();
            locate(rt::clip(locator));
            Display();
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedBrowse::TakeAccepted(c);
        }
    }
};

struct PaymentForm : QIRNA::FramedForm {
    PaymentForm() : QIRNA::FramedForm("Beno2:FrmPagos", "Autorización de Pagos", CCS) {
        insert_text = "Insertando Cuenta Corriente";
        change_text = "Cambiando Cuenta Corriente";
        add(rt::ControlKind::Sheet, "?CurrentTab");
        add(rt::ControlKind::Tab, "?Tab:1", "General").parent = "?CurrentTab";
        const std::pair<const char*, const char*> keys[] = {{"ANO", "@s4"},
                                                            {"MES", "@s2"},
                                                            {"EMP_SS", "@s2"},
                                                            {"SUCURSAL", "@s12"},
                                                            {"SERVICIO", "@s2"}};
        for (const auto& [f, picture] : keys) {
            auto& e = add(rt::ControlKind::Entry, std::string("?CCS:") + f);
            e.var = QIRNA::field_binding(CCS, f);
            e.picture = picture;
            e.read_only = true;
            e.parent = "?Tab:1";
        }
        for (const char* f : {"VLR_FACT", "VLR_LIQ", "VLR_PAG"}) {
            auto& d = add(rt::ControlKind::Display, std::string("?CCS:") + f);
            d.var = QIRNA::field_binding(CCS, f);
            d.picture = "@n-18.2";
            d.read_only = true;
            d.parent = "?Tab:1";
        }
        auto& date = add(rt::ControlKind::Entry, "?CCS:F_PAGO");
        date.var = rt::bind_var(CCS.F_PAGO);
        date.picture = "@d6.";
        date.parent = "?Tab:1";
        auto& form = add(rt::ControlKind::Option, "?CCS:FORM_PAGO", "Forma de Pago");
        form.var = rt::bind_var(CCS.FORM_PAGO);
        form.choices = {{"Cheque", "C"}, {"Efectivo", "E"}, {"Tarjeta", "T"}};
        form.parent = "?Tab:1";
        auto& payer = add(rt::ControlKind::Entry, "?CCS:CAJA");
        payer.var = rt::bind_var(CCS.CAJA);
        payer.picture = "@s6";
        payer.parent = "?Tab:1";
        add(rt::ControlKind::Button, "?Help", "Ayuda");
        secured = {"?CCS:ANO",    "?CCS:MES",  "?CCS:EMP_SS", "?CCS:SUCURSAL", "?CCS:SERVICIO",
                   "?CCS:F_PAGO", "?CCS:CAJA", "?OK",         "?Cancel",       "?Help"};
    }

    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?OK" && request == rt::kChangeRecord) {
            // Only the payment's three fields, so the totals another window stored stay.
            Update();
            if (BENO2::store_payment()) close(rt::kRequestCompleted);
        } else if (c.name == "?Help") {
            O_TRAERTF(rt::replace_all(key(), ":", "_"));
        } else {
            QIRNA::FramedForm::TakeAccepted(c);
        }
    }
};

// The line form for other libraries, by name.
[[maybe_unused]] const bool exported =
    (rt::register_procedure("BENO2:FRMDETALLE", [] { BENO2::FRMDETALLE(); }), true);

}  // namespace

namespace BENO2 {

void SLCPAGOS() {
    rt::OpenedHere cat(CAT);
    Chooser w;
    w.Run();
}

void FACTURACION() {
    rt::OpenedHere cat(CAT), ccs(CCS), cch(CCH), pgd(PGD), ess(ESS), ser(SER);
    Billing w;
    w.Run();
}

void PAGOS() {
    rt::OpenedHere ccs(CCS), cch(CCH), pgd(PGD), ess(ESS), ser(SER);
    Payments w;
    w.Run();
}

void FRMDETALLE() {
    rt::OpenedHere cch(CCH), ccs(CCS), pgd(PGD), ser(SER), puc(PUC);
    LineForm f;
    f.Run();
}

void SLCPGD() {
    rt::OpenedHere pgd(PGD), ser(SER);
    RowLookup w;
    w.Run();
}

void FRMPAGOS() {
    rt::OpenedHere ccs(CCS);
    PaymentForm f;
    f.Run();
}

}  // namespace BENO2
