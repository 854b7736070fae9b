// nomina post: the payroll movement of the accounting month posted to the accounting movement.
#include <functional>
#include <string>

#include "host/choice_words.h"
#include "host/command.h"
#include "host/commands/post/adjustment_posts.h"
#include "host/commands/post/contribution_adjustment_post.h"
#include "host/commands/post/payment_posts.h"
#include "host/commands/post/post_command.h"
#include "host/option_names.h"
#include "legal/tosk.h"

namespace {

// The accounting year and month an order needs.
template <class Options>
void add_accounting_period(CLI::App& order, Options& o) {
    host::add_accounting_year_option(order, o.year, "año contable AAAA")->required();
    host::add_accounting_month_option(order, o.month, "mes contable MM")->required();
}

// --json: the order's summary in JSON.
void add_summary_flag(CLI::App& order, bool& json) {
    order.add_flag("--json", json, "el resumen en JSON por la salida estándar");
}

class Post final : public host::Command {
  public:
    Post()
        : Command({"post",
                   host::Stage::Accounting,
                   5,
                   "contabilizar la nómina: el movimiento de los periodos de nómina del mes "
                   "contable (o de --periodo) en el movimiento contable, reemplazando la "
                   "contabilización anterior de cada periodo, y después las liquidaciones "
                   "definitivas aprobadas del mes (las liquidaciones solas y las novedades "
                   "tienen cada una su propia orden)",
                   "demla:WicContMLQ",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    void declare(CLI::App& command) override {
        host::add_accounting_year_option(
            command, o_.year, "año contable AAAA (por omisión: el de las opciones de periodo)");
        host::add_accounting_month_option(
            command, o_.month, "mes contable MM (por omisión: el de las opciones de periodo)");
        host::add_period_option(
            command, o_.period,
            "solo este periodo de --tipo-nomina, --clase-nomina, --anio y --mes "
            "(por omisión: todos los periodos del mes contable)");
        command.add_option("--comprobante", o_.voucher, "comprobante contable");
        command.add_option("--manejo-comprobante", o_.handling,
                           "1: solo las reglas del comprobante; 2: el comprobante en todas las "
                           "líneas; 3 (por omisión): el comprobante de cada regla");
        command.add_flag("--json", o_.json,
                         "el resumen en JSON por la salida estándar (el avance por la salida de "
                         "errores)");
        command.require_subcommand(0, 1);
        auto* s = command.add_subcommand(
            "settlements",
            "contabilizar las liquidaciones definitivas aprobadas (estado 2) de un rango de "
            "fechas, reemplazando la contabilización anterior del día contable y comprobante");
        host::add_accounting_year_option(
            *s, s_.year, "año contable AAAA (por omisión: el de las opciones de periodo)");
        host::add_accounting_month_option(
            *s, s_.month, "mes contable MM (por omisión: el de las opciones de periodo)");
        s->add_option("--desde", s_.from,
                      "primera fecha AAAA-MM-DD (por omisión: el inicio del mes contable)");
        s->add_option("--hasta", s_.to,
                      "última fecha AAAA-MM-DD (por omisión: el fin del mes contable)");
        host::accents_taken(host::add_date_option(
            *s, s_.date_mode,
            "fecha que se compara con el rango: liquidación (por omisión), retiro o "
            "contable"));
        s->add_option("--comprobante", s_.voucher,
                      "comprobante contable (por omisión: el parámetro Cmpbte:Def)");
        host::add_classification_option(
            *s, s_.classification,
            "clasificación del rango: Área, Dpto, Oficio, \"Centro de costo\", Grupo, "
            "Subgrupo, Ubicación, Proyecto, \"Relación Laboral\", \"Relación Sindical\", "
            "Empleado, Nómina");
        host::add_code_range_options(*s, s_.range_from, s_.range_to, "primer código del rango",
                                     "último código del rango");
        add_summary_flag(*s, s_.json);
        s->callback([this] { source_ = Source::Settlements; });
        auto* n = command.add_subcommand(
            "novelties",
            "contabilizar las novedades de los periodos de nómina del mes contable por las "
            "reglas de novedades (familia V), reemplazando la contabilización anterior de "
            "novedades del periodo a contabilizar");
        host::add_accounting_year_option(*n, n_.year, "año del periodo contable AAAA")->required();
        host::add_accounting_month_option(*n, n_.month, "mes del periodo contable MM")->required();
        n->add_option(host::option_names("--anio-posteo", "--año-posteo"), n_.post_year,
                      "año del periodo a contabilizar (por omisión: el contable)");
        n->add_option("--mes-posteo", n_.post_month,
                      "mes del periodo a contabilizar (por omisión: el contable)");
        add_summary_flag(*n, n_.json);
        n->callback([this] { source_ = Source::Novelties; });
        declare_provisions(command, "provisions", v_,
                           "contabilizar las provisiones de prestaciones (cesantías, intereses, "
                           "prima y vacaciones) de los periodos de nómina del mes contable por "
                           "centro de costo",
                           Source::Provisions);
        declare_provisions(command, "contributions", p_,
                           "contabilizar los aportes parafiscales (caja, ICBF, SENA) de los "
                           "periodos de nómina del mes contable por centro de costo",
                           Source::Contributions);
        auto* q = command.add_subcommand(
            "pila",
            "contabilizar la planilla integrada (PILA) de un mes: los aportes de pensión, salud "
            "y riesgos de cada empleado frente a lo que contabilizó la nómina, reemplazando la "
            "contabilización anterior de la planilla");
        add_accounting_period(*q, q_);
        host::add_year_option(*q, q_.pila_year, "año del PILA AAAA")->required();
        host::add_month_option(*q, q_.pila_month, "mes del PILA MM")->required();
        q->add_option("--comprobante", q_.voucher, "comprobante de la autoliquidación")->required();
        q->add_option("--comprobante-parafiscales", q_.parafiscal_voucher,
                      "comprobante de los parafiscales")
            ->required();
        q->add_option("--planilla", q_.cnscat,
                      "consecutivo de la planilla (por omisión: la inicial abierta del mes)");
        q->add_option("--administradora", q_.administrator, "solo las líneas de esta entidad");
        q->add_option("--periodo-nomina", q_.payroll_period,
                      "periodo de nómina de las líneas, en dos cifras");
        q->add_flag("--filtrar-reglas", q_.rule_filter,
                    "solo las reglas contables del comprobante");
        host::add_classification_option(*q, q_.classification,
                                        "clasificación de las líneas del PILA (\"Centro de "
                                        "costo\", Área, Depto ...), repetible");
        host::add_code_range_options(*q, q_.range_from, q_.range_to,
                                     "primer código del rango, uno por clasificación",
                                     "último código del rango, uno por clasificación");
        add_summary_flag(*q, q_.json);
        q->callback([this] { source_ = Source::Pila; });
        declare_adjustments(command);
        auto* c = command.add_subcommand(
            "contribution-adjustment",
            "ajustar los aportes parafiscales contabilizados por centro de costo de los "
            "empleados que ingresaron y se retiraron en el mes contable: cada tramo del mes "
            "redondeado por separado y su línea de provisión reemplazada por el total "
            "recalculado");
        add_accounting_period(*c, c_);
        c->add_option("--tipo", c_.kind,
                      "P: parafiscales (por omisión, como lo abre el menú); V: provisiones");
        add_summary_flag(*c, c_.json);
        c->callback([this] { source_ = Source::ContributionAdjustment; });
        declare_payments(command);
        for (CLI::App* sub : command.get_subcommands({})) {
            sub->group("Órdenes");
            sub->get_help_ptr()->group("Opciones");
        }
    }

    std::string check() const override {
        std::string why;
        return kind().check(why) ? std::string() : why;
    }

    bool json() const override { return kind().json; }

    int run(host::Session& s) override { return kind().run(s.output); }

  private:
    enum class Source {
        Payroll,
        Settlements,
        Novelties,
        Provisions,
        Contributions,
        Adjustments,
        Reversal,
        Pila,
        ContributionAdjustment,
        Payments
    };

    void declare_payments(CLI::App& command) {
        auto* c = command.add_subcommand(
            "payments",
            "contabilizar los cheques y transferencias que pagaron los periodos de nómina del "
            "mes contable: un crédito en la cuenta contable del banco y un débito en la cuenta "
            "indicada por pago, reemplazando la contabilización anterior de esos periodos");
        add_accounting_period(*c, pay_);
        c->add_option("--comprobante", pay_.voucher,
                      "comprobante de los cheques (por omisión: el parámetro Cmpbte:Chq)");
        c->add_option("--comprobante-transferencias", pay_.transfer_voucher,
                      "comprobante de las transferencias (por omisión: el parámetro "
                      "Cmpbte:ChqT, o el de los cheques)");
        c->add_option("--cuenta-debito", pay_.debit_account, "cuenta de las líneas débito");
        c->add_flag("--solo-aprobados", pay_.only_approved,
                    "solo los pagos autorizados (estado 1)");
        c->add_flag("--solo-transferencias", pay_.transfers_only,
                    "solo las transferencias (la variante que no lee cheques)");
        add_summary_flag(*c, pay_.json);
        c->callback([this] { source_ = Source::Payments; });
    }

    void declare_adjustments(CLI::App& command) {
        auto* a = command.add_subcommand(
            "adjustments",
            "contabilizar los ajustes de nómina registrados en un periodo de nómina "
            "(--tipo-nomina, --clase-nomina, --anio, --mes y --periodo) en un periodo contable, "
            "reemplazando la contabilización anterior de esos ajustes");
        host::add_period_option(*a, a_.period, "periodo de nómina del mes")->required();
        add_accounting_period(*a, a_);
        a->add_flag("--normal", a_.payroll_rules,
                    "usar las reglas de la nómina normal (solo con el parámetro CntNormal:AJE en "
                    "S)");
        add_summary_flag(*a, a_.json);
        a->callback([this] { source_ = Source::Adjustments; });
        auto* r = command.add_subcommand(
            "reversal",
            "reversar la nómina contabilizada de los periodos del mes contable en el "
            "comprobante final y distribuirla por las plantillas de distribución de los "
            "empleados, reemplazando la reversión anterior");
        add_accounting_period(*r, r_);
        host::add_period_option(
            *r, r_.period,
            "solo este periodo de --tipo-nomina, --clase-nomina, --anio y --mes "
            "(por omisión: todos los periodos del mes contable)");
        r->add_option("--comprobante", r_.voucher, "comprobante de las líneas contabilizadas");
        r->add_option("--comprobante-final", r_.final_voucher,
                      "comprobante de las líneas de reversión y distribución");
        add_summary_flag(*r, r_.json);
        r->callback([this] { source_ = Source::Reversal; });
    }

    void declare_provisions(CLI::App& command, const char* name, host::ProvisionPostOptions& o,
                            const char* what, Source source) {
        auto* p = command.add_subcommand(name, what);
        add_accounting_period(*p, o);
        host::add_period_option(
            *p, o.period,
            "solo este periodo de --tipo-nomina, --clase-nomina, --anio y --mes "
            "(por omisión: todos los periodos del mes contable)");
        p->add_option("--comprobante-filtro", o.voucher_filter,
                      "solo este comprobante (debe existir en los comprobantes)");
        p->add_flag("--distribuye-ini", o.by_ini,
                    "distribuir por el filtro del archivo TevraMcn.INI");
        p->add_flag("--informe", o.report, "informe: no se escribe nada");
        host::add_classification_option(
            *p, o.classification,
            "clasificación del rango: Área, Dpto, Oficio, \"Centro de costo\", Grupo, "
            "Subgrupo, Ubicación, Proyecto, \"Relación Laboral\", \"Relación Sindical\", "
            "Empleado");
        host::add_code_range_options(*p, o.range_from, o.range_to, "primer código del rango",
                                     "último código del rango");
        add_summary_flag(*p, o.json);
        p->callback([this, source] { source_ = source; });
    }
    // The order chosen: its options' check, its run and whether it answers in JSON.
    struct Kind {
        std::function<bool(std::string&)> check;
        std::function<int(host::Output&)> run;
        bool json = false;
    };
    template <class Options>
    static Kind kind_of(const Options& o, bool (*check)(const Options&, std::string&),
                        int (*run)(const Options&, host::Output&)) {
        return {[&o, check](std::string& why) { return check(o, why); },
                [&o, run](host::Output& output) { return run(o, output); }, o.json};
    }
    Kind kind() const {
        switch (source_) {
            case Source::Settlements:
                return kind_of(s_, host::check_settlement_post_options, host::run_post_settlements);
            case Source::Novelties:
                return kind_of(n_, host::check_novelty_post_options, host::run_post_novelties);
            case Source::Provisions:
            case Source::Contributions:
                return kind_of(provision(), host::check_provision_post_options,
                               host::run_post_provisions);
            case Source::Adjustments:
                return kind_of(a_, host::check_adjustment_post_options, host::run_post_adjustments);
            case Source::Reversal:
                return kind_of(r_, host::check_reversal_post_options, host::run_post_reversal);
            case Source::Pila:
                return kind_of(q_, host::check_pila_post_options, host::run_post_pila);
            case Source::ContributionAdjustment:
                return kind_of(c_, host::check_contribution_adjustment_options,
                               host::run_contribution_adjustment);
            case Source::Payments:
                return kind_of(pay_, host::check_payment_post_options, host::run_post_payments);
            case Source::Payroll:
                break;
        }
        return kind_of(o_, host::check_post_options, run_payroll);
    }
    // The payroll, then (for the whole month) the month's approved final settlements.
    static int run_payroll(const host::PostOptions& o, host::Output& output) {
        const int payroll = host::run_post(o, output);
        if (payroll != 0 && payroll != 1) return payroll;
        if (!o.period.empty()) return payroll;
        const int settlements = host::run_post_month_settlements(o.year, o.month, output);
        return settlements != 0 ? settlements : payroll;
    }
    static host::ProvisionPostOptions contributions() {
        host::ProvisionPostOptions o;
        o.kind = "P";
        return o;
    }
    const host::ProvisionPostOptions& provision() const {
        return source_ == Source::Contributions ? p_ : v_;
    }
    Source source_ = Source::Payroll;
    host::PostOptions o_;
    host::SettlementPostOptions s_;
    host::NoveltyPostOptions n_;
    host::PilaPostOptions q_;
    host::ProvisionPostOptions v_;
    host::ProvisionPostOptions p_ = contributions();
    host::AdjustmentPostOptions a_;
    host::ReversalPostOptions r_;
    host::ContributionAdjustmentOptions c_;
    host::PaymentPostOptions pay_;
};

const host::Registration<Post> registered_post;

}  // namespace
