// nomina payments: the current account's payment rows of a period with their lines, and the
// authorisation of one row's payment.
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/roles.h"
#include "data/tables/cch.h"
#include "data/tables/ccs.h"
#include "data/tables/pgd.h"
#include "data/weplo.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/help.h"
#include "host/option_names.h"
#include "host/output.h"
#include "host/registers_command.h"
#include "host/rights_admin.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "selfassessment/payments/windows.h"

namespace {

// Every option except json belongs to the authorisation: check() refuses them without authorise,
// and with it asks for all of them but payer, so run_payments uses them without testing them
// again.
struct PaymentsOptions {
    bool authorise = false;
    std::string entity, branch, service, date, form, payer;
    bool json = false;
};

// The accepted spellings, compared exactly by check(): "Cheque" passes and "cheque" does not. The
// accepted text is typed as it stands into ?CCS:FORM_PAGO.
const char* const kForms[] = {"Cheque", "Efectivo", "Tarjeta"};

// One CCH row. description is filled in a second step from PGD and stays empty when PGD has no
// record for the service and row.
struct Line {
    std::string row, description;
    double invoiced, liquidated, payable;
};
// One CCS row with its CCH lines; entity, branch and service are also what the lines are selected
// by. period_rows fills it by position, so the order of the members must follow the initialiser
// there.
struct Row {
    std::string entity, branch, service, payer, form;
    double invoiced, liquidated, payable;
    rt::Date paid;
    std::vector<Line> lines;
};

// Reads the headers first and then, row by row, their lines and descriptions. A failed CCS
// statement gives an empty list; a failed CCH statement leaves that one row without lines and goes
// on with the next.
std::vector<Row> period_rows(const std::string& year, const std::string& month) {
    rt::OpenedHere ccs(CCS), cch(CCH), pgd(PGD);
    std::vector<Row> rows;
    const std::string period = " WHERE ANO = " + FNSQLFMT(year) + " AND MES = " + FNSQLFMT(month);
    // The order is more than presentation: run_payments takes the place of a row in this list as
    // the row to select in ?Browse:1, so it has to agree with the order that window shows.
    if (!CCS.send_sql("SELECT * FROM CCS" + period + " ORDER BY EMP_SS, SUCURSAL, SERVICIO"))
        return rows;
    while (CCS.next()) {
        rows.push_back({CCS.EMP_SS.clip(),
                        CCS.SUCURSAL.clip(),
                        CCS.SERVICIO.clip(),
                        CCS.CAJA.clip(),
                        CCS.FORM_PAGO.clip(),
                        CCS.VLR_FACT,
                        CCS.VLR_LIQ,
                        CCS.VLR_PAG,
                        CCS.F_PAGO,
                        {}});
    }
    // The lines are read in a pass of their own, after the walk over CCS has ended; each query
    // repeats the period and adds the row's three key values.
    for (Row& r : rows) {
        if (!CCH.send_sql("SELECT * FROM CCH" + period + " AND EMP_SS = " + FNSQLFMT(r.entity) +
                          " AND SUCURSAL = " + FNSQLFMT(r.branch) +
                          " AND SERVICIO = " + FNSQLFMT(r.service) + " ORDER BY RENGLON, CNSCCH"))
            continue;
        while (CCH.next()) {
            r.lines.push_back({CCH.RENGLON.clip(), "", CCH.VLR_FACT, CCH.VLR_LIQ, CCH.VLR_PAG});
        }
        // The descriptions wait until the walk over CCH is done. PGD is looked up by service and
        // line number together; a miss keeps the empty text given above.
        for (Line& l : r.lines) {
            PGD.clear();
            PGD.SERVICIO = r.service;
            PGD.RENGLON = l.row;
            if (PGD.get(PGD.PGDLLAVE)) l.description = PGD.DESCRIPCION.clip();
        }
    }
    return rows;
}

// Writes either one JSON document or the text list, not both. The totals are added up for the text
// alone, and JSON carries plain numbers where the text goes through host::money.
void print_rows(host::Output& output, const std::vector<Row>& rows, const std::string& year,
                const std::string& month) {
    std::ostream& out = output.text();
    if (output.json()) {
        nlohmann::ordered_json doc;
        doc["ano"] = year;
        doc["mes"] = month;
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Row& r : rows) {
            nlohmann::ordered_json lines = nlohmann::ordered_json::array();
            for (const Line& l : r.lines) {
                lines.push_back({{"renglon", l.row},
                                 {"descripcion", l.description},
                                 {"facturado", l.invoiced},
                                 {"liquidado", l.liquidated},
                                 {"pago", l.payable}});
            }
            // A row without form or payer still gets all these keys, so each element has the same
            // shape; the text below leaves such parts out.
            list.push_back({{"entidad", r.entity},
                            {"sucursal", r.branch},
                            {"servicio", r.service},
                            {"facturado", r.invoiced},
                            {"liquidado", r.liquidated},
                            {"pago", r.payable},
                            {"fecha_pago", rt::format_date(r.paid, "@d6")},
                            {"forma_pago", r.form},
                            {"caja", r.payer},
                            {"lineas", lines}});
        }
        doc["filas"] = list;
        output.document(doc);
        return;
    }
    out << "Cuenta corriente " << year << "/" << month << ": " << rows.size() << " filas de pago\n";
    double invoiced = 0, liquidated = 0, payable = 0;
    for (const Row& r : rows) {
        out << r.entity << " " << r.branch << " " << r.service << ": facturado "
            << host::money(r.invoiced) << ", liquidado " << host::money(r.liquidated)
            << ", a pagar " << host::money(r.payable);
        if (r.paid) out << "; pagado el " << rt::format_date(r.paid, "@d6");
        if (!r.form.empty()) out << ", forma " << r.form;
        if (!r.payer.empty()) out << ", caja " << r.payer;
        out << "\n";
        for (const Line& l : r.lines) {
            out << "  renglón " << l.row << " " << l.description << ": facturado "
                << host::money(l.invoiced) << ", liquidado " << host::money(l.liquidated)
                << ", pago " << host::money(l.payable) << "\n";
        }
        // The totals add the amounts of the rows, not of their lines: two rows to pay 100 and 50
        // give 150 whatever their lines hold.
        invoiced += r.invoiced;
        liquidated += r.liquidated;
        payable += r.payable;
    }
    out << "Total: facturado " << host::money(invoiced) << ", liquidado " << host::money(liquidated)
        << ", a pagar " << host::money(payable) << "\n";
}

// Checks the rights, reads the rows, runs the window from a script and reads the rows again to
// print them. Returns the refusal's status without the rights, 2 when the row to authorise is not
// in the period, otherwise 0.
int run_payments(host::Output& output, const PaymentsOptions& o) {
    const std::string year = GLO.ANO.clip(), month = GLO.MES.clip();
    // The windows refuse a user without their rights and say so only in the trace.
    const std::vector<const char*>& rights = data::command_rights("payments");
    // A copy, because the command's own list is const; the form's right is added for an
    // authorisation alone, so a plain listing does not need it.
    std::vector<std::string> keys(rights.begin(), rights.end());
    if (o.authorise) keys.emplace_back("Beno2:FrmPagos");
    if (const int refused = host::refused_without_rights(keys, output)) return refused;

    std::vector<Row> rows = period_rows(year, month);
    std::vector<rt::Act> acts;
    std::string typed_date;
    if (o.authorise) {
        // The 1-based place of the row, with 0 for not found: a match at index 2 gives 3. The loop
        // runs to the end, so the last match counts.
        std::size_t at = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rt::equal_text(rows[i].entity, o.entity) &&
                rt::equal_text(rows[i].branch, o.branch) &&
                rt::equal_text(rows[i].service, o.service))
                at = i + 1;
        }
        if (at == 0) {
            output.error("la cuenta corriente " + year + "/" + month + " no tiene la fila " +
                         o.entity + " " + o.branch + " " + o.service);
            return 2;
        }
        std::string why;
        // why goes unread here because check() has already refused a date that host::iso_date does
        // not accept.
        typed_date = host::entry_date(o.date, why);
        acts = {rt::Act::select("?Browse:1", static_cast<long>(at)), rt::Act::press("?Autoriza")};
    }
    // Closes the window in both cases. A listing therefore scripts just this press, while an
    // authorisation selects the row, presses ?Autoriza and then closes.
    acts.push_back(rt::Act::press("?Close"));

    host::WindowScripts scripts = {{"Beno2:Pagos", acts}};
    if (o.authorise) {
        // The form has a script of its own under its window's key; ?OK comes last, after the three
        // fields are typed.
        scripts.push_back(
            {"Beno2:FrmPagos",
             {rt::Act::type("?CCS:F_PAGO", typed_date), rt::Act::type("?CCS:FORM_PAGO", o.form),
              rt::Act::type("?CCS:CAJA", o.payer), rt::Act::press("?OK")}});
    }
    const auto driver = host::run_window_in_batch(scripts, [] { BENO2::PAGOS(); });
    // Read afresh: rows was loaded before the window ran and would not show a payment recorded by
    // it.
    print_rows(output, period_rows(year, month), year, month);
    host::print_window_messages(*driver, output.text());
    return 0;
}

class Payments final : public host::Command {
  public:
    Payments()
        : Command({"payments",
                   host::Stage::SelfAssessment,
                   95,
                   "listar la cuenta corriente con las administradoras de --anio y --mes: "
                   "las filas de pago con sus líneas y los totales facturado, liquidado y a "
                   "pagar; con --autorizar registra el pago de una fila; requiere los "
                   "derechos Beno2:SlcPagos y Beno2:Pagos, y Beno2:FrmPagos para autorizar "
                   "(ver rights)",
                   "Beno2:Pagos",
                   {host::common_library()}}) {}

    // CLI11 stores the parsed values through these references, so o_ must still exist when the
    // command line is parsed.
    void declare(CLI::App& command) override {
        command.add_flag("--autorizar", o_.authorise,
                         "registrar el pago de la fila de --entidad, --sucursal y --servicio");
        command.add_option("--entidad", o_.entity, "con --autorizar: la administradora");
        host::add_branch_option(command, o_.branch, "con --autorizar: la sucursal");
        command.add_option("--servicio", o_.service, "con --autorizar: el servicio");
        command.add_option("--fecha-pago", o_.date,
                           "con --autorizar: la fecha del pago, AAAA-MM-DD");
        command.add_option("--forma-pago", o_.form, "con --autorizar: Cheque, Efectivo o Tarjeta");
        command.add_option("--caja", o_.payer, "con --autorizar: entidad o caja que paga");
        command.add_flag("--json", o_.json, "las filas en JSON por la salida estándar");
    }

    // An empty text means the options are fine; otherwise it is the message of the first rule
    // broken.
    std::string check() const override {
        if (!o_.authorise) {
            if (!o_.entity.empty() || !o_.branch.empty() || !o_.service.empty() ||
                !o_.date.empty() || !o_.form.empty() || !o_.payer.empty())
                return "payments: --entidad, --sucursal, --servicio, --fecha-pago, --forma-pago "
                       "y --caja van con --autorizar";
            return {};
        }
        if (o_.entity.empty() || o_.branch.empty() || o_.service.empty())
            return "payments: --autorizar pide --entidad, --sucursal y --servicio";
        std::string why;
        if (o_.date.empty()) return "payments: --autorizar pide --fecha-pago AAAA-MM-DD";
        if (!host::iso_date(o_.date, why)) return "payments: --fecha-pago: " + why;
        bool known = false;
        // An omitted --forma-pago is an empty text, matches no entry and is refused here too, so
        // it needs no test of its own.
        for (const char* f : kForms) known |= o_.form == f;
        if (!known)
            return "payments: --forma-pago debe ser Cheque, Efectivo o Tarjeta (no \"" + o_.form +
                   "\")";
        // --caja may be left out, since an empty text passes; the size counts bytes, not letters.
        if (o_.payer.size() > 6) return "payments: --caja tiene a lo sumo 6 caracteres";
        return {};
    }

    bool json() const override { return o_.json; }

    std::string example() const override {
        return "nomina payments --db empresa.db --anio 2026 --mes 12";
    }

    int run(host::Session& s) override { return run_payments(s.output, o_); }

  private:
    PaymentsOptions o_;
};

// Built during static initialisation, so nothing has to call into this unnamed namespace to
// register the command.
const host::Registration<Payments> registered_payments;

}  // namespace
