// nomina inventory: the movements of an article (the workwear given to the staff among the
// articles) with its monthly balance at average cost, the control of its balances up to the
// closing date, the rebuild of a warehouse's month, the existence and unit cost, the
// structure and composition trees, the consumption of a grouping, the quantity in transit
// and the quantities pending on orders and requisitions.
#include "common/inventory.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/inventory/movements.h"
#include "common/money.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/art.h"
#include "data/tables/mtra.h"
#include "data/tables/mvm.h"
#include "data/tables/sai.h"
#include "data/tables/sail.h"
#include "data/tables/tra.h"
#include "data/tables/trc.h"
#include "data/tables/wdum.h"
#include "host/checks.h"
#include "host/command.h"
#include "host/option_checks.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/storage.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace {

// Exit codes of this command: 2 when the request itself is refused, 5 when the storage failed, and
// a plain 1 for other failures (see failed_commands_inventory).
constexpr int kCommandsInventoryBadInput = 2;
constexpr int kCommandsInventoryStorage = 5;

// One value for each subcommand. The callbacks set in declare() choose it; check() and run()
// branch on it, so a new subcommand needs its value in all three places.
enum class Action { Movement, Control, Rebalance, Existence, Tree, Consumption, Transit, Pending };

// One set of options serves all the subcommands, and several of them bind the same member:
// quantity belongs to movement and to transit, batch to movement and to consumption. Numbers,
// dates and periods stay as text so that an empty string can mean "not given", which a numeric 0
// could not tell apart from a typed 0.
struct CommandsInventoryOptions {
    Action action = Action::Movement;
    std::string warehouse = "01", cost_kind = "H";
    std::string article, type, quantity, cost, date, document, batch, change, remove;
    std::string year, month, grouping, from, to, operation, opening;
    bool visualise = false, with_cost = false, in_transit = false, recount = false;
    bool quantities = false, requisitions = false, json = false;
};

// For requests refused before anything is written. It leaves the failure count alone, unlike
// failed_commands_inventory.
int bad_input_commands_inventory(host::Output& out, const std::string& message) {
    out.text() << "nomina: inventory: " << message << "\n";
    return kCommandsInventoryBadInput;
}

// For work that was tried and did not succeed. A failure is counted only when none has been yet,
// so the process never ends here with a count of zero and an error already recorded is not counted
// twice.
int failed_commands_inventory(host::Output& out, const std::string& message) {
    out.text() << "nomina: inventory: " << message << "\n";
    if (rt::failure_count() == 0) rt::count_failure();
    return rt::storage_failed() ? kCommandsInventoryStorage : 1;
}

// A quantity or a cost as the office reads it, in the number format its setting names
// ("1.234,5" in Colombia, "1,234.5" plainly), decimals only when there are any.
std::string amount_commands_inventory(double v) {
    // Worked example with the Colombian format: 1234.5 gives whole 1234, digits "1.234" and cents
    // 50, so the text is "1.234,50". Decimals come as two digits or not at all: 1234 gives
    // "1.234".
    const bool colombian = amounts::number_format() == amounts::NumberFormat::Colombian;
    const char thousands = colombian ? '.' : ',', decimals = colombian ? ',' : '.';
    // Rounding comes before the sign is taken, so a tiny negative such as -0.001 becomes zero and
    // prints as "0", not "-0".
    const double r = rt::round_to(v, 0.01);
    const bool negative = r < 0;
    const double a = negative ? -r : r;
    const auto whole = static_cast<long long>(a);
    std::string digits = rt::num_text(whole);
    // Separators go in from the right, so the positions still to be visited do not shift:
    // "1234567" gets one at 4 and then one at 1. The index is signed because a short number starts
    // at or below zero ("12" gives -1) and must skip the loop.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), 1, thousands);
    }
    // The product is rounded, not cut: a fraction such as 0.29 has no exact binary form, and its
    // product by 100 can fall just under 29, which a plain cast would turn into 28.
    const auto cents =
        static_cast<long long>(rt::round_to((a - static_cast<double>(whole)) * 100, 1));
    // A single-digit remainder needs its leading zero: 5.07 has cents 7 and must read "5,07",
    // since "5,7" would be another amount.
    if (cents != 0) digits += decimals + std::string(cents < 10 ? "0" : "") + rt::num_text(cents);
    return (negative ? "-" : "") + digits;
}

// A quantity may have decimals and a sign; a unit cost is pesos and centavos.
const host::AmountRule kQuantity{6, true, 1e15, true, "una cantidad"};
const host::AmountRule kUnitCost{2, true, 1e15, false, "un costo unitario"};

// Periods are compared and joined as text, so a month must have two digits: "3" becomes "03". Text
// of any other length, empty included, comes back only trimmed, and it is for valid_year_month to
// refuse it.
std::string two_digits(const std::string& month) {
    const std::string m = rt::trim(month);
    return m.size() == 1 ? "0" + m : m;
}

// The year must be four digits exactly; the month may come with one or two. "0" is padded to "00"
// and refused as month 0, and "13" fails the upper limit. The digits are checked before the
// conversion, so the range test works on a real number.
bool valid_year_month(const std::string& y, const std::string& m) {
    if (y.size() != 4 || y.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::string mm = two_digits(m);
    if (mm.size() != 2 || mm.find_first_not_of("0123456789") != std::string::npos) return false;
    const long n = static_cast<long>(rt::to_long(mm));
    return n >= 1 && n <= 12;
}

// Looks the article up in the current company and warehouse, so GLO.BODEGA must be set before the
// call. It works through ART's own fields: whatever the buffer held is lost, and after a hit it
// holds the article found, which transit() counts on.
bool article_exists(const std::string& article) {
    rt::OpenedHere art(ART);
    ART.clear();
    ART.COMPANIA = GLO.CIAUSR.clip();
    ART.BODEGA = GLO.BODEGA.clip();
    ART.ARTICULO = article;
    return ART.get(ART.ARTLLAVE);
}

// Transaction types belong to the company, not to a warehouse. The code is looked up in upper
// case, so "ec" finds "EC".
bool type_exists(const std::string& type) {
    rt::OpenedHere tra(TRA);
    TRA.clear();
    TRA.COMPANIA = GLO.CIAUSR.clip();
    TRA.TRANS = rt::upper(type);
    return TRA.get(TRA.TRALLAVE);
}

// Reads the movement into MVM as well as answering, and movement() goes on working with that
// record. The caller must have MVM open. A number of 0 is refused without a read, and since the
// key is the number alone, the company is compared afterwards so that another company's movement
// counts as not found.
bool movement_exists(const std::string& number) {
    MVM.clear();
    MVM.CNSMVM = static_cast<std::int32_t>(rt::to_long(number));
    return MVM.CNSMVM != 0 && MVM.get(MVM.MVMLLAVE0) &&
           rt::upper(MVM.COMPANIA.clip()) == rt::upper(GLO.CIAUSR.clip());
}

// Describes the record SAI holds at the moment, so it is called after a successful next(). The
// final quantity is not read from a field but added up: an opening of 10 with -3 moved gives
// q_final 7.
nlohmann::ordered_json balance_json() {
    return {{"ano", SAI.ANO.clip()},
            {"mes", SAI.MES.clip()},
            {"articulo", SAI.ARTICULO.clip()},
            {"lote", SAI.LOTENROINTERNO.clip()},
            {"q_inicial", SAI.Q_INICIAL},
            {"exist", SAI.EXIST},
            {"q_final", SAI.Q_INICIAL + SAI.EXIST},
            {"costo_i", SAI.COSTO_I},
            {"costo", SAI.COSTO},
            {"q_via", SAI.Q_VIA}};
}

// The article's balances from a period on (to `until` when given), printed and returned.
nlohmann::ordered_json print_balances(host::Output& out, const std::string& article,
                                      const std::string& from, const std::string& until = {}) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    rt::OpenedHere sai(SAI);
    // The driver's own operator for joining two texts in SQL. Year and month are joined by it into
    // one AAAAMM value, such as "202403", which sorts as text in the order of time because both
    // parts have a fixed width.
    const std::string op = rt::clip(GLO.DRIVERPEGAR.str());
    std::string statement =
        "SELECT * FROM SAI WHERE SAI.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
        " AND SAI.BODEGA = " + FNSQLFMT(GLO.BODEGA.clip()) +
        " AND SAI.ARTICULO = " + FNSQLFMT(article) + " AND SAI.ANO " + op +
        " SAI.MES >= " + FNSQLFMT(from);
    // Both ends are included, so passing the same period twice gives the balances of that single
    // month.
    if (!until.empty()) statement += " AND SAI.ANO " + op + " SAI.MES <= " + FNSQLFMT(until);
    statement += " ORDER BY SAI.ANO, SAI.MES, SAI.CNSSAI";
    // A query that cannot run gives an empty array, so callers can put the result in their
    // document without testing it.
    if (!SAI.send_sql(statement)) return rows;
    while (SAI.next()) {
        out.text() << "  Saldo " << SAI.ANO.clip() << "-" << SAI.MES.clip() << " "
                   << SAI.ARTICULO.clip()
                   << (SAI.LOTENROINTERNO.blank() ? "" : " lote " + SAI.LOTENROINTERNO.clip())
                   << ": inicial " << amount_commands_inventory(SAI.Q_INICIAL) << ", movido "
                   << amount_commands_inventory(SAI.EXIST) << ", final "
                   << amount_commands_inventory(SAI.Q_INICIAL + SAI.EXIST) << ", costo inicial "
                   << amount_commands_inventory(SAI.COSTO_I) << ", costo "
                   << amount_commands_inventory(SAI.COSTO) << "\n";
        rows.push_back(balance_json());
    }
    return rows;
}

// The parser fills o_ through declare(), check() refuses bad combinations from the text alone, and
// run() sets the shared GLO values and hands over to one private method. Those methods pass much
// of their data through GLO and the table buffers (MVM, SAI, ART), so the order of their reads and
// calls matters. Each prints a readable result and, with --json, also emits a document.
class Inventory final : public host::Command {
  public:
    Inventory()
        : Command({"inventory",
                   host::Stage::Treasury,
                   20,
                   "inventario de la dotación y de todo artículo: movimientos con su saldo "
                   "mensual al costo promedio, control de saldos, existencia y costo, árboles, "
                   "consumo, cantidad en tránsito y pendientes",
                   "SALDOART",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        // Exactly one subcommand per call. This is what makes it harmless for several of them to
        // write to the same option members.
        command.require_subcommand(1);
        command.add_option("--bodega", o_.warehouse, "la bodega (por omisión: 01)");
        command.add_option("--tipo-costo", o_.cost_kind,
                           "H: costo promedio (por omisión); otro: el último costo");
        // Gives each subcommand its own --json flag, all bound to the one member that json()
        // reports.
        auto json = [this](CLI::App* c) {
            c->add_flag("--json", o_.json, "el resultado en JSON por la salida estándar");
        };
        auto* m = command.add_subcommand(
            "movement", "registra, cambia o borra un movimiento y rehace el saldo del mes");
        m->add_option("--articulo", o_.article, "el artículo");
        m->add_option("--tipo", o_.type, "el tipo de transacción (EC, SD, AJ...)");
        host::amount_option(*m, "--cantidad", o_.quantity, kQuantity, "la cantidad");
        host::amount_option(*m, "--costo", o_.cost, kUnitCost, "el costo unitario");
        host::add_date_option(*m, o_.date, "la fecha del movimiento (AAAA-MM-DD)");
        m->add_option("--documento", o_.document, "el documento");
        m->add_option("--lote", o_.batch, "el lote interno");
        m->add_option("--cambiar", o_.change, "cambia el movimiento CNSMVM");
        m->add_option("--borrar", o_.remove, "borra el movimiento CNSMVM");
        json(m);
        // The callbacks only note which action was chosen. The work waits for run(), after check()
        // has seen the complete set of options.
        m->callback([this] { o_.action = Action::Movement; });
        auto* c = command.add_subcommand(
            "control", "rehace los saldos y lotes del artículo hasta la fecha de cierre");
        c->add_option("--articulo", o_.article, "el artículo")->required();
        c->add_flag("--visualizar", o_.visualise, "muestra los valores de cada paso");
        json(c);
        c->callback([this] { o_.action = Action::Control; });
        auto* r =
            command.add_subcommand("rebalance", "rehace los saldos de cada movimiento de un mes");
        host::add_year_option(*r, o_.year, "el año (AAAA)")->required();
        host::add_month_option(*r, o_.month, "el mes (MM)")->required();
        json(r);
        r->callback([this] { o_.action = Action::Rebalance; });
        auto* e = command.add_subcommand("existence", "la existencia de un artículo en un mes");
        e->add_option("--articulo", o_.article, "el artículo")->required();
        host::add_year_option(*e, o_.year, "el año (AAAA)")->required();
        host::add_month_option(*e, o_.month, "el mes (MM)")->required();
        e->add_flag("--costo", o_.with_cost, "también el costo unitario");
        e->add_flag("--en-transito", o_.in_transit, "suma la cantidad en tránsito");
        e->add_flag("--recontar", o_.recount, "recuenta el mes desde los movimientos");
        json(e);
        e->callback([this] { o_.action = Action::Existence; });
        auto* t = command.add_subcommand(
            "tree", "el árbol de la estructura, o la composición de un artículo");
        // Not required here, unlike in the other queries by article: without it the whole
        // structure is shown instead of one composition.
        t->add_option("--articulo", o_.article, "el artículo compuesto");
        json(t);
        t->callback([this] { o_.action = Action::Tree; });
        auto* s = command.add_subcommand(
            "consumption", "el consumo de un artículo por una agrupación de transacciones");
        s->add_option("--articulo", o_.article, "el artículo")->required();
        s->add_option("--agrupacion", o_.grouping, "la agrupación")->required();
        s->add_option("--desde", o_.from, "desde el periodo AAAAMM")->required();
        s->add_option("--hasta", o_.to, "hasta el periodo AAAAMM")->required();
        s->add_option("--lote", o_.batch,
                      "el lote interno (por omisión UNICO: el artículo sin lotes)");
        s->add_flag("--cantidad", o_.quantities, "la cantidad (por omisión: el costo)");
        json(s);
        s->callback([this] { o_.action = Action::Consumption; });
        auto* v = command.add_subcommand("transit", "la cantidad en tránsito de un artículo");
        v->add_option("--articulo", o_.article, "el artículo")->required();
        host::add_year_option(*v, o_.year, "el año (AAAA)")->required();
        host::add_month_option(*v, o_.month, "el mes (MM)")->required();
        host::amount_option(*v, "--cantidad", o_.quantity, kQuantity, "la cantidad")->required();
        v->add_option("--operacion", o_.operation,
                      "0 suma, 1 resta, 2 lee con el mes anterior, 3 lee")
            ->required();
        host::amount_option(*v, "--inicial", o_.opening, kQuantity,
                            "la cantidad inicial de un saldo nuevo");
        json(v);
        v->callback([this] { o_.action = Action::Transit; });
        auto* p = command.add_subcommand(
            "pending",
            "lo pendiente de recibir en órdenes de compra, o lo pedido en requisiciones");
        p->add_option("--articulo", o_.article, "el artículo")->required();
        p->add_flag("--requisiciones", o_.requisitions, "lo pedido en requisiciones");
        json(p);
        p->callback([this] { o_.action = Action::Pending; });
    }

    // An empty string means the options are accepted. No table is read here; whether articles,
    // types and movements exist is left to run() and movement().
    std::string check() const override {
        const std::string w = "inventory: ";
        if (rt::trim(o_.warehouse).empty() || rt::trim(o_.warehouse).size() > 2) {
            return w + "--bodega debe tener uno o dos caracteres";
        }
        switch (o_.action) {
            case Action::Movement:
                if (!o_.change.empty() && !o_.remove.empty()) {
                    return w + "indique --cambiar o --borrar, no ambos";
                }
                // A removal is identified by its number alone, so the remaining options need no
                // check.
                if (!o_.remove.empty()) return {};
                // Only a new movement must bring these four. In a change, whatever is missing
                // keeps its stored value. The cost may be left out in both cases.
                if (o_.change.empty() && (o_.article.empty() || o_.type.empty() ||
                                          o_.quantity.empty() || o_.date.empty())) {
                    return w +
                           "un movimiento nuevo necesita --articulo, --tipo, --cantidad y "
                           "--fecha";
                }
                if (!o_.quantity.empty() &&
                    (!rt::is_number(o_.quantity) || rt::to_number(o_.quantity) == 0)) {
                    return w + "--cantidad debe ser un número distinto de 0: \"" + o_.quantity +
                           "\"";
                }
                if (!o_.cost.empty() && !rt::is_number(o_.cost)) {
                    return w + "--costo debe ser un número: \"" + o_.cost + "\"";
                }
                return {};
            case Action::Rebalance:
            case Action::Existence:
            case Action::Transit:
                if (!valid_year_month(o_.year, o_.month)) {
                    return w + "--anio AAAA y --mes 1 a 12: \"" + o_.year + "\" \"" + o_.month +
                           "\"";
                }
                // Existence and rebalance are finished once the period is valid; transit goes on
                // to its amounts and its operation.
                if (o_.action == Action::Transit) {
                    if (!rt::is_number(o_.quantity)) {
                        return w + "--cantidad debe ser un número: \"" + o_.quantity + "\"";
                    }
                    if (!o_.opening.empty() && !rt::is_number(o_.opening)) {
                        return w + "--inicial debe ser un número: \"" + o_.opening + "\"";
                    }
                    // The length is tested first, which rules out an empty text and "12". For the
                    // single character left, position 0 means it is outside the set: "4" gives 0
                    // and is refused, "2" gives npos and passes.
                    if (o_.operation.size() != 1 || o_.operation.find_first_not_of("0123") == 0) {
                        return w + "--operacion debe ser 0, 1, 2 o 3: \"" + o_.operation + "\"";
                    }
                }
                return {};
            case Action::Consumption: {
                // The length test stands before the cuts at position 4, so substr never goes past
                // the end. "202413" splits into "2024" and "13" and is refused for its month.
                for (const std::string* p : {&o_.from, &o_.to}) {
                    if (p->size() != 6 || !valid_year_month(p->substr(0, 4), p->substr(4))) {
                        return w + "--desde y --hasta son periodos AAAAMM: \"" + *p + "\"";
                    }
                }
                // Six-character periods compare as text in the order of time: "202312" comes
                // before "202401". Equal periods are accepted and mean one month.
                if (o_.from > o_.to) {
                    return w + "--desde " + o_.from + " es posterior a --hasta " + o_.to;
                }
                return {};
            }
            default:
                return {};
        }
    }
    bool json() const override { return o_.json; }

    int run(host::Session& s) override {
        if (const int refused = host::refused_without_command_rights("inventory", s.output))
            return refused;
        // These shared values must be set before the lookups below, since article_exists reads the
        // warehouse from GLO and not from the options.
        GLO.BODEGA = rt::upper(rt::trim(o_.warehouse));
        GLO.TIPO_COSTO = rt::trim(o_.cost_kind);
        // Only the subcommands with --anio set the period here. movement() and control() take it
        // later from the movement they work on.
        if (!o_.year.empty()) {
            GLO.ANO = o_.year;
            GLO.MES = two_digits(o_.month);
        }
        // The article is confirmed before any method runs, so a mistyped code ends with exit code
        // 2 and no balance touched. A movement changed or removed by number alone has no article
        // here and passes on.
        if (!o_.article.empty() && o_.action != Action::Tree && !article_exists(o_.article)) {
            return bad_input_commands_inventory(
                s.output,
                "el artículo " + o_.article + " no existe en la bodega " + GLO.BODEGA.clip());
        }
        if (o_.action == Action::Tree && !o_.article.empty() && !article_exists(o_.article)) {
            return bad_input_commands_inventory(
                s.output,
                "el artículo " + o_.article + " no existe en la bodega " + GLO.BODEGA.clip());
        }
        switch (o_.action) {
            case Action::Movement:
                return movement(s.output);
            case Action::Control:
                return control(s.output);
            case Action::Rebalance:
                return rebalance(s.output);
            case Action::Existence:
                return existence(s.output);
            case Action::Tree:
                return tree(s.output);
            case Action::Consumption:
                return consumption(s.output);
            case Action::Transit:
                return transit(s.output);
            // The default shares this return so that each path through the switch gives an exit
            // code.
            case Action::Pending:
            default:
                return pending(s.output);
        }
    }

  private:
    CommandsInventoryOptions o_;

    // Adds, changes or removes one movement. The stored values are set aside first, the given
    // options are then laid over the record in MVM, and write_movement receives both the old and
    // the new state. The month's balances are printed at the end.
    int movement(host::Output& out) {
        rt::OpenedHere mvm(MVM), art(ART), tra(TRA);
        const bool removing = !o_.remove.empty(), changing = !o_.change.empty();
        PctMovementGroup previous;
        if (removing || changing) {
            const std::string& n = removing ? o_.remove : o_.change;
            if (!movement_exists(n)) {
                return bad_input_commands_inventory(out, "el movimiento " + n + " no existe");
            }
            // Must be taken now, while MVM still holds the record as stored; the options overwrite
            // it further down. For a new movement the group stays empty.
            previous = inventory::movement_values();
            if (!o_.article.empty() && !article_exists(o_.article)) {
                return bad_input_commands_inventory(out,
                                                    "el artículo " + o_.article + " no existe");
            }
        }
        // MVM's buffer is set aside here and put back once the type and the date are accepted, so
        // the edit starts from the stored record whatever the checks in between did to it.
        const rt::RecordSnapshot kept = MVM.snapshot();
        if (!o_.type.empty() && !type_exists(o_.type)) {
            return bad_input_commands_inventory(out,
                                                "el tipo de transacción " + o_.type + " no existe");
        }
        // no_date has two uses: with no --fecha it means "leave the date as it is", and after
        // iso_date it marks a text that is not a date, with the reason in why.
        rt::Date date = rt::no_date;
        if (!o_.date.empty()) {
            std::string why;
            date = host::iso_date(o_.date, why);
            if (date == rt::no_date) return bad_input_commands_inventory(out, "--fecha: " + why);
        }
        MVM.restore(kept);
        if (!removing) {
            // A new movement starts from an empty record in the current company and warehouse. A
            // change keeps both as stored.
            if (!changing) {
                MVM.clear();
                MVM.COMPANIA = GLO.CIAUSR.clip();
                MVM.BODEGA = GLO.BODEGA.clip();
            }
            // Only the options given replace a value: --cambiar 57 with --cantidad 8 alters the
            // quantity of movement 57 and leaves its article, type, date and cost as they were.
            if (!o_.article.empty()) MVM.ARTICULO = o_.article;
            if (!o_.type.empty()) MVM.TRANS = o_.type;
            if (date != rt::no_date) MVM.F_TRANS = date;
            if (!o_.quantity.empty()) MVM.Q_MVMES = rt::to_number(o_.quantity);
            if (!o_.cost.empty()) MVM.COSTO = rt::to_number(o_.cost);
            if (!o_.document.empty()) MVM.DOCTO = o_.document;
            if (!o_.batch.empty()) MVM.LOTENROINTERNO = o_.batch;
            std::string why;
            // Runs after all the options are in the record, since it judges the movement as a
            // whole. A refusal here ends the command before anything is written.
            if (!inventory::complete_movement(why)) return bad_input_commands_inventory(out, why);
            // Stamps who wrote the record, when and from where. A removal skips this whole block
            // and so goes to write_movement with the values as stored.
            MVM.USUARIO = WEP.USUARIO.clip();
            MVM.FECHA = rt::today();
            MVM.PROGRAMA = "nomina inventory";
        }
        const std::string article = MVM.ARTICULO.clip();
        std::string why;
        if (!inventory::write_movement(removing   ? inventory::MovementWrite::Remove
                                       : changing ? inventory::MovementWrite::Change
                                                  : inventory::MovementWrite::Add,
                                       previous, why)) {
            return failed_commands_inventory(out, "MOVIMIENTO NO REGISTRADO: " + why);
        }
        // The period comes from the movement after the write, not from an option: this subcommand
        // has none for year or month. The balances printed below are those of this month alone.
        GLO.ANO = MVM.ANO.clip();
        GLO.MES = MVM.MES.clip();
        // Read only after the write, because a new movement was given no number above.
        const std::int32_t number = MVM.CNSMVM;
        out.text() << (removing   ? "Movimiento borrado "
                       : changing ? "Movimiento cambiado "
                                  : "Movimiento registrado ")
                   << number << ": " << article << " " << MVM.TRANS.clip() << " "
                   << amount_commands_inventory(MVM.Q_MVMES) << "\n";
        const std::string period = GLO.ANO.clip() + GLO.MES.clip();
        nlohmann::ordered_json doc;
        doc["cnsmvm"] = number;
        doc["saldos"] = print_balances(out, article, period, period);
        if (o_.json) out.document(doc);
        return 0;
    }

    // Starts from the article's latest movement, lets XOCONTROLARTICULOS redo the balances, and
    // then prints balances and batches from that movement's month up to the closing month.
    int control(host::Output& out) {
        rt::OpenedHere mvm(MVM);
        // Newest first by date, and by number within a date, so the first row is the latest
        // movement. It stays in MVM and gives the starting period.
        if (!MVM.send_sql("SELECT * FROM MVM WHERE MVM.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
                          " AND MVM.BODEGA = " + FNSQLFMT(GLO.BODEGA.clip()) +
                          " AND MVM.ARTICULO = " + FNSQLFMT(o_.article) +
                          " ORDER BY MVM.F_TRANS DESC, MVM.CNSMVM DESC") ||
            !MVM.next()) {
            return bad_input_commands_inventory(
                out, "el artículo " + o_.article + " no tiene movimientos");
        }
        GLO.ANO = MVM.ANO.clip();
        GLO.MES = MVM.MES.clip();
        const std::string from = GLO.ANO.clip() + GLO.MES.clip();
        // The counter covers the whole process, so success is judged by comparing it with its
        // value before the work, not with zero.
        const long failures = rt::failure_count();
        // The values of each step, to the trace, for this run only.
        const std::string switch_key = "ControlArticulos" + GLO.BODEGA.clip();
        // The present value is read before the switch is changed, so that it can be put back
        // afterwards. The key carries the warehouse, as in "ControlArticulos01".
        const std::string switch_before =
            LEERVSV(switch_key, 0, "Visualizar OControlArticulos", "Numerica", "");
        // Changes the stored setting through WDUM, which here only carries the statement. As an
        // UPDATE it affects a row that is already there and creates none.
        auto set_switch = [&](const std::string& value) {
            rt::OpenedHere wdum(WDUM);
            WDUM.send_sql("UPDATE VSV SET DATO = " + FNSQLFMT(value) +
                          " WHERE IDVARIABLE = " + FNSQLFMT(switch_key));
        };
        if (o_.visualise) set_switch("1");
        // The call names no article: it depends on the GLO values and table buffers prepared
        // above, so those steps cannot be moved after it.
        XOCONTROLARTICULOS(1);
        if (o_.visualise) {
            // The switch goes back before the failures are examined, so a control that reports
            // failures does not leave the setting on either.
            set_switch(switch_before);
            out.text() << "Valores de cada paso en la traza " << rt::trace_path() << "\n";
        }
        if (rt::failure_count() != failures) {
            return failed_commands_inventory(
                out,
                "CONTROL NO REALIZADO: los saldos quedan como estaban (vea la "
                "traza)");
        }
        const std::string closing = rt::format_date(GLO.FCIERRE, "@D10-");
        out.text() << "Fecha de cierre: " << rt::format_date(GLO.FCIERRE, "@D6.") << "\n";
        // The closing month as AAAAMM, with a zero put before months under 10: March 2024 gives
        // "2024" + "0" + "3", that is "202403". Without the zero the text comparisons in the
        // queries would go wrong.
        const std::string until = rt::num_text(rt::year_of(GLO.FCIERRE)) +
                                  (rt::month_of(GLO.FCIERRE) < 10 ? "0" : "") +
                                  rt::num_text(rt::month_of(GLO.FCIERRE));
        nlohmann::ordered_json doc;
        doc["cierre"] = rt::format_date(GLO.FCIERRE, "@D6.");
        doc["saldos"] = print_balances(out, o_.article, from, until);
        nlohmann::ordered_json batches = nlohmann::ordered_json::array();
        // The batches cover the same span of months as the balances. If their query cannot run,
        // "lotes" is still in the document, as an empty array.
        rt::OpenedHere sail(SAIL);
        const std::string op = rt::clip(GLO.DRIVERPEGAR.str());
        if (SAIL.send_sql(
                "SELECT * FROM SAIL WHERE SAIL.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
                " AND SAIL.BODEGA = " + FNSQLFMT(GLO.BODEGA.clip()) + " AND SAIL.ARTICULO = " +
                FNSQLFMT(o_.article) + " AND SAIL.ANO " + op + " SAIL.MES >= " + FNSQLFMT(from) +
                " AND SAIL.ANO " + op + " SAIL.MES <= " + FNSQLFMT(until) +
                " ORDER BY SAIL.LOTENROINTERNO, SAIL.ANO, SAIL.MES")) {
            while (SAIL.next()) {
                out.text() << "  Lote " << SAIL.LOTENROINTERNO.clip() << " " << SAIL.ANO.clip()
                           << "-" << SAIL.MES.clip() << ": inicial "
                           << amount_commands_inventory(SAIL.Q_INICIAL) << ", movido "
                           << amount_commands_inventory(SAIL.EXIST) << ", costo "
                           << amount_commands_inventory(SAIL.COSTO) << "\n";
                batches.push_back({{"lote", SAIL.LOTENROINTERNO.clip()},
                                   {"ano", SAIL.ANO.clip()},
                                   {"mes", SAIL.MES.clip()},
                                   {"q_inicial", SAIL.Q_INICIAL},
                                   {"exist", SAIL.EXIST},
                                   {"costo_i", SAIL.COSTO_I},
                                   {"costo", SAIL.COSTO}});
            }
        }
        doc["lotes"] = batches;
        (void)closing;
        if (o_.json) out.document(doc);
        return 0;
    }

    // Recomputes the balances of one warehouse and month by passing its movements one by one to
    // SALDOARTAB. The types, the TRC rows and the balances are loaded once into queues that all
    // the calls share, instead of being queried for each movement.
    int rebalance(host::Output& out) {
        RowQueue tra, trc, sai, unused;
        {
            // This inner block limits the three tables to the loading; the queues outlive it. The
            // balances are loaded for the whole warehouse, not just for the month asked for.
            rt::OpenedHere t(TRA), c(TRC), a(SAI);
            if (TRA.send_sql("SELECT * FROM TRA WHERE TRA.COMPANIA = " +
                             FNSQLFMT(GLO.CIAUSR.clip()) + " ORDER BY TRA.TRANS")) {
                while (TRA.next()) {
                    // Codes are queued in upper case, the same form type_exists uses, so a type
                    // stored as "sd" enters the queue as "SD".
                    TRA.TRANS = rt::upper(TRA.TRANS.clip());
                    tra.buffer = TRA.snapshot();
                    tra.add();
                }
            }
            if (TRC.send_sql("SELECT * FROM TRC WHERE TRC.COMPANIA = " +
                             FNSQLFMT(GLO.CIAUSR.clip()))) {
                while (TRC.next()) {
                    trc.buffer = TRC.snapshot();
                    trc.add();
                }
            }
            if (SAI.send_sql(
                    "SELECT * FROM SAI WHERE SAI.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
                    " AND SAI.BODEGA = " + FNSQLFMT(GLO.BODEGA.clip()))) {
                while (SAI.next()) {
                    sai.buffer = SAI.snapshot();
                    sai.add();
                }
            }
        }
        rt::OpenedHere mvm(MVM);
        // The month is read completely into snapshots before any balance is redone, so the work on
        // MVM in the second loop cannot disturb the reading of its rows.
        std::vector<rt::RecordSnapshot> movements;
        // The order matters twice: an average cost depends on the sequence in which movements are
        // applied, so they run by date and number, and keeping each article's rows together is
        // what lets the list of articles below drop repeats.
        if (!MVM.send_sql("SELECT * FROM MVM WHERE MVM.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) +
                          " AND MVM.BODEGA = " + FNSQLFMT(GLO.BODEGA.clip()) + " AND MVM.ANO = " +
                          FNSQLFMT(GLO.ANO.clip()) + " AND MVM.MES = " + FNSQLFMT(GLO.MES.clip()) +
                          " ORDER BY MVM.ARTICULO, MVM.F_TRANS, MVM.CNSMVM")) {
            return failed_commands_inventory(out, "MVM " + rt::driver_message());
        }
        std::vector<std::string> articles;
        while (MVM.next()) {
            movements.push_back(MVM.snapshot());
            // Comparing with the last entry is enough because the rows come sorted by article: A,
            // A, B leaves A, B.
            if (articles.empty() || articles.back() != MVM.ARTICULO.clip()) {
                articles.push_back(MVM.ARTICULO.clip());
            }
        }
        const long failures = rt::failure_count();
        for (const rt::RecordSnapshot& m : movements) {
            // SALDOARTAB is not given the movement as an argument; it has to be in MVM's buffer,
            // so each snapshot is restored just before its call. The empty group says there are no
            // previous values to take into account.
            MVM.restore(m);
            SALDOARTAB(1, PctMovementGroup{}, tra, trc, sai, unused, 0, GLO.BODEGA.clip(),
                       GLO.ANO.clip(), GLO.MES.clip());
        }
        out.text() << "Movimientos balanceados: " << movements.size() << "\n";
        nlohmann::ordered_json doc;
        doc["movimientos"] = movements.size();
        doc["saldos"] = nlohmann::ordered_json::array();
        const std::string period = GLO.ANO.clip() + GLO.MES.clip();
        for (const std::string& a : articles) {
            // Each article returns its own array; its rows are added one by one so that "saldos"
            // stays a single flat list.
            for (auto& row : print_balances(out, a, period, period)) doc["saldos"].push_back(row);
        }
        if (o_.json) out.document(doc);
        // Tested after the output, so the balances reached are shown even when some movement
        // failed. The exit code still reports the failure.
        if (rt::failure_count() != failures) {
            return failed_commands_inventory(out, "REBALANCEO CON FALLAS (vea la traza)");
        }
        return 0;
    }

    int existence(host::Output& out) {
        InventoryPctoGroup pcto;
        const std::string y = o_.year, m = two_digits(o_.month);
        const long failures = rt::failure_count();
        // Both calls return the quantity. VERCOSTO also leaves the unit cost in pcto, from where
        // it is printed below, so pcto.COSTO is used only when --costo was given.
        const double q = o_.with_cost
                             ? VERCOSTO(o_.article, y, m, pcto, 0, 0, o_.in_transit ? 1 : 0)
                             : VEREXIST("", o_.article, y, m, pcto, 0, 0, o_.in_transit ? 1 : 0,
                                        o_.recount ? 1 : 0);
        if (rt::failure_count() != failures)
            return failed_commands_inventory(out, "EXISTENCIA NO CALCULADA");
        out.text() << "Existencia de " << o_.article << " en " << y << "-" << m << ": "
                   << amount_commands_inventory(q) << "\n";
        if (o_.with_cost)
            out.text() << "Costo unitario: " << amount_commands_inventory(pcto.COSTO) << "\n";
        nlohmann::ordered_json doc{
            {"articulo", o_.article}, {"ano", y}, {"mes", m}, {"existencia", q}};
        // The key is present only when the cost was asked for, so a reader of the document must
        // not expect it in each result.
        if (o_.with_cost) doc["costo"] = pcto.COSTO;
        if (o_.json) out.document(doc);
        return 0;
    }

    int tree(host::Output& out) {
        // Either call leaves its nodes in GLO.QPOCI_TREE, the shared queue that the rest of the
        // method reads, so one of them has to run before the count and the loop.
        if (o_.article.empty()) {
            OBSCTREETRCP();
        } else {
            OBSCTREEART(o_.article, RowQueue{});
        }
        nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
        out.text() << (o_.article.empty() ? "Árbol de la estructura"
                                          : "Composición de " + o_.article)
                   << ": " << GLO.QPOCI_TREE.records() << " nodos\n";
        for (const TreeNodeEntry& e : GLO.QPOCI_TREE.entries()) {
            // Two spaces for each level above the first, with a minimum of two: level 3 gives 2 *
            // 2 = 4, and level 1 gives 2. The minimum also keeps a level of 0 from producing a
            // negative number, which the cast would turn into an enormous length.
            out.text() << std::string(static_cast<std::size_t>(2 * (e.NIVEL > 1 ? e.NIVEL - 1 : 1)),
                                      ' ')
                       << e.CODIGO.clip();
            // Quantity, unit and the compound mark are shown only for the composition of an
            // article; the general structure lists codes and levels, in the text and in the
            // document alike.
            if (!o_.article.empty()) {
                out.text() << "  " << amount_commands_inventory(e.CANTIDAD) << " "
                           << e.UNIDAD.clip() << (e.COMPUESTO ? "  (compuesto)" : "");
            }
            out.text() << "\n";
            nlohmann::ordered_json n{{"codigo", e.CODIGO.clip()}, {"nivel", e.NIVEL}};
            if (!o_.article.empty()) {
                n["cantidad"] = e.CANTIDAD;
                n["unidad"] = e.UNIDAD.clip();
                n["compuesto"] = e.COMPUESTO;
            }
            nodes.push_back(n);
        }
        if (o_.json) out.document(nlohmann::ordered_json{{"nodos", nodes}});
        return 0;
    }

    int consumption(host::Output& out) {
        // The periods were checked to have six characters, so the cut is exact: "202401" passes as
        // "2024" and "01". An article without batches is asked for under the batch "UNICO", and
        // the last argument selects quantity ("C") or cost ("V").
        const double v = OCONSUMO(GLO.BODEGA.clip(), o_.article, o_.grouping, o_.from.substr(0, 4),
                                  o_.from.substr(4), o_.to.substr(0, 4), o_.to.substr(4),
                                  o_.batch.empty() ? "UNICO" : o_.batch, o_.quantities ? "C" : "V");
        out.text() << "Consumo de " << o_.article << " (" << o_.grouping << ") de " << o_.from
                   << " a " << o_.to << ": " << (o_.quantities ? "cantidad " : "costo ")
                   << amount_commands_inventory(v) << "\n";
        if (o_.json) {
            // The name of the second key follows the measure asked for, "cantidad" or "costo", so
            // the document itself tells which one the number is.
            out.document(nlohmann::ordered_json{{"articulo", o_.article},
                                                {o_.quantities ? "cantidad" : "costo", v}});
        }
        return 0;
    }

    int transit(host::Output& out) {
        {
            // The article in ART's buffer, for a balance created here.
            rt::OpenedHere art(ART);
            // Called for its effect on ART's buffer; the answer is not needed, because run() has
            // already confirmed the article.
            article_exists(o_.article);
        }
        const long failures = rt::failure_count();
        // The month is padded as in run(), so "3" and "03" reach the same balance. The operation
        // goes on as the character typed, already limited to 0 to 3 by check().
        const double v =
            OACTQVIA(o_.article, o_.year, two_digits(o_.month), rt::to_number(o_.opening),
                     rt::to_number(o_.quantity), o_.operation);
        // A failure ends the method before the figure is printed, so a quantity that was not moved
        // is never shown as a result.
        if (rt::failure_count() != failures)
            return failed_commands_inventory(out, "CANTIDAD EN TRÁNSITO NO MOVIDA");
        out.text() << "En tránsito de " << o_.article << " en " << o_.year << "-"
                   << two_digits(o_.month) << ": " << amount_commands_inventory(v) << "\n";
        if (o_.json) out.document(nlohmann::ordered_json{{"articulo", o_.article}, {"q_via", v}});
        return 0;
    }

    int pending(host::Output& out) {
        // One function serves both questions: "R" asks for what requisitions request, and an empty
        // kind for what purchase orders still have to deliver. The texts below follow the same
        // flag.
        const double v = VERORDENADA(GLO.BODEGA.clip(), o_.article, PctoOrderGroup{},
                                     o_.requisitions ? "R" : "");
        out.text() << (o_.requisitions ? "Pedido en requisiciones de "
                                       : "Pendiente en órdenes "
                                         "de compra de ")
                   << o_.article << ": " << amount_commands_inventory(v) << "\n";
        if (o_.json)
            out.document(nlohmann::ordered_json{{"articulo", o_.article}, {"pendiente", v}});
        return 0;
    }
};

// Nothing else in this code creates an Inventory; this static object is what ties the class to the
// host, and removing it would leave the command unreachable.
const host::Registration<Inventory> registered_commands_inventory;

}  // namespace
