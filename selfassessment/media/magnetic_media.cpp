#include "selfassessment/media/magnetic_media.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/context/classification.h"
#include "data/dialect.h"
#include "data/globals.h"
#include "data/tables/ama.h"
#include "data/tables/ese.h"
#include "data/tables/ess.h"
#include "data/tables/esu.h"
#include "data/tables/esv.h"
#include "data/tables/pss.h"
#include "data/tables/suc.h"
#include "data/tables/wdum.h"
#include "data/writer_locks.h"
#include "runtime/callbyname.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/run_objects.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/trace_section.h"
#include "runtime/ui.h"
#include "runtime/window.h"
#include "selfassessment/classification/windows.h"
#include "selfassessment/computation/risk_administrator.h"
#include "selfassessment/computation/windows/marked_list.h"
#include "selfassessment/media/branch_list.h"
#include "selfassessment/media/pair_list.h"
#include "selfassessment/qirna.h"

namespace QIRNA {

std::string magnetic_media_file_name(std::string_view stem, std::string_view year,
                                     std::string_view month, std::string_view branch) {
    const std::string y = rt::clip(year);
    std::string name = rt::clip(stem) + (y.size() > 2 ? y.substr(y.size() - 2) : y) +
                       rt::clip(month) + "." + std::string(rt::first_chars(rt::clip(branch), 3));
    if (name.size() > 25) name.resize(25);
    return name;
}

std::vector<GeneratedPair>& generated_pairs() {
    static std::vector<GeneratedPair> pairs;
    static const rt::KeptPerRun kept(pairs);
    return pairs;
}

namespace {

constexpr const char* kKey = "Beno2:Aut505";

void attention_media_magnetic_media(const std::string& text) {
    rt::notice(text, "Atención", rt::Icon::Question);
}

// A pair not generated, and why, as its command says it.
void attention_media_magnetic_media(const GeneratedPair& pair) {
    attention_media_magnetic_media("Medio magnético de " + pair.entity + " sucursal " +
                                   pair.branch + " no generado: " + pair.why);
}

// The trace file's lines from a size on.
std::vector<std::string> trace_lines_from(long from) {
    std::vector<std::string> lines;
    std::ifstream in(rt::trace_path(), std::ios::binary);
    if (!in) return lines;
    in.seekg(from);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(rt::clip(line));
    }
    return lines;
}

void redisplay() {
    if (rt::Window* w = rt::current_window()) w->Display();
}

// The count of the pair's records of the period: locally, or in the destination database
// when "Autol:BDDestino" names one the data layer can reach.
bool count_records(const std::string& destination, long& count) {
    std::string from = "AMA  WHERE ", a = "AMA";
    if (!destination.empty()) {
        const std::optional<std::string> other = data::table_in_database(destination, "AMA");
        if (!other) {
            rt::append_trace_line(" Autol:BDDestino no es un nombre de base de datos valido: " +
                                  destination + "; se cuenta en la base actual");
        } else {
            data::attach_database(rt::thread_connection(), destination);
            from = *other + " AMA1" + " WHERE ";
            a = "AMA1";
        }
    }
    const std::string sql = "SELECT COUNT(EMPLEADO) FROM " + from + " " + a +
                            ".ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " + " " + a +
                            ".MES = " + FNSQLFMT(GLO.MES.str()) + " AND " + " " + a +
                            ".EMP_SS = " + FNSQLFMT(ESU.EMP_SS.str()) + " AND " + " " + a +
                            ".SUCURSAL = " + FNSQLFMT(ESU.SUCURSAL.str());
    rt::OpenedHere wdum(WDUM);
    if (!WDUM.send_sql(sql)) return stop_unless(false, "WDUM");
    count = WDUM.next() ? static_cast<long>(rt::to_long(WDUM.C1.str())) : 0;
    return true;
}

}  // namespace

void OMAGNETICOS() {
    GeneratedPair done;
    done.entity = ESU.EMP_SS.clip();
    done.branch = ESU.SUCURSAL.clip();
    struct Record {
        GeneratedPair& pair;
        ~Record() { generated_pairs().push_back(pair); }
    } record{done};

    GLO.QCL.free();
    GLO.ORDEN = "";
    GLO.FILTRADO = "";
    const std::string destination = rt::clip(
        LEERVSV("Autol:BDDestino", 0, "Utiliza Base Datos de Destino", "Alfanumerica", ""));
    if (MOD.CLASIFICAMG == 1) {
        if (WINCLAAMA() != rt::kRequestCompleted) {
            GLO.QCL.free();
            rt::notice("Proceso Cancelado de generacion ", " proceso no Continuado ",
                       rt::Icon::Asterisk);
            done.skipped = true;
            done.why = "se canceló la clasificación";
            return;
        }
        if (GLO.FILTRADO.blank()) {
            rt::notice("No indicó la clasificación ", " Se generan sin selección ",
                       rt::Icon::Asterisk);
        }
    }
    const std::string risk = QIRNA::risk_administrator(done.branch);
    ESS.clear();
    ESS.EMP_SS = risk;
    if (!ESS.get(ESS.ESSLLAVE)) {
        done.skipped = true;
        done.why = "la administradora de riesgos laborales «" + risk +
                   "» (la de los parámetros de la autoliquidación, o la de la sucursal) no está "
                   "entre las administradoras; corríjala";
        attention_media_magnetic_media(done);
        return;
    }
    GLO.STRING = rt::fit_fixed(rt::first_chars(ESS.CODIGO.str(), 2), 2) +
                 rt::fit_fixed(rt::first_chars(ESS.DESCRIPCION.str(), 30), 30);
    ESS.clear();
    ESS.EMP_SS = done.entity;
    if (!ESS.get(ESS.ESSLLAVE)) {
        done.skipped = true;
        done.why = "la administradora no está entre las administradoras";
        attention_media_magnetic_media(done);
        return;
    }
    SUC.clear();
    SUC.SUCURSAL = done.branch;
    if (!SUC.get(SUC.SUCLLAVE)) {
        done.skipped = true;
        done.why = "la sucursal no es de la empresa";
        attention_media_magnetic_media(done);
        return;
    }

    rt::begin_trace_section("Beno2:Aut505", GLO.USUARIO.clip());
    rt::append_trace_line("Para el proceso de Generación Medio Magnetico Autoliquidacion " +
                          ESS.FMT_ARCH.clip() + " " + rt::format_date(rt::today(), "@D6."));
    rt::append_trace_line("        El Usuario " + GLO.USUARIO.str() + " De la Empresa " +
                          GLO.EMPRESA.clip());
    const long headed = rt::trace_file_size();

    long count = 0;
    if (!count_records(destination, count)) {
        done.skipped = true;
        done.why = "no se pudieron contar sus registros (" + rt::driver_message() + ")";
        return;
    }
    done.records = count;
    if (count <= 0) {
        rt::append_trace_line(" No existen Afiliados - Revise AMA Periodo " + GLO.ANO.str() +
                              " Para Empresa " + ESS.EMP_SS.str() + " Sucursal " +
                              SUC.SUCURSAL.str());
    } else {
        MOD.NOMB_ARH = magnetic_media_file_name(ESS.NOMB_ARCH.str(), GLO.ANO.str(), GLO.MES.str(),
                                                SUC.SUCURSAL.str());
        // Where the format's library writes it (in a window of the desk, the window's folder).
        done.file = rt::person_file(MOD.NOMB_ARH.clip());
        const std::string pair = ESS.EMP_SS.clip() + " sucursal " + SUC.SUCURSAL.clip();
        // Only a bare name, found in the trusted library folders, is loaded.
        const std::string library = ESS.FMT_ARCH.clip();
        const std::string file = rt::find_library(library);
        if (!file.empty() &&
            rt::call_library_procedure(library, rt::upper(library)) == rt::kNoError) {
            done.called = true;
            // The library writes in the trace's folder (in the desk, the window's own): the
            // file is handed to the person as soon as it is there.
            const std::string written = rt::person_file(
                (std::filesystem::path(rt::trace_path()).parent_path() / MOD.NOMB_ARH.clip())
                    .string());
            std::error_code ec;
            if (std::filesystem::is_regular_file(written, ec)) {
                done.handed = rt::hand_file(written, "Medios magnéticos");
                rt::notice("Archivo " + MOD.NOMB_ARH.clip() + " de " + pair + " generado con " +
                               std::to_string(count) + (count == 1 ? " registro" : " registros"),
                           "Medios magnéticos", rt::Icon::Asterisk);
            }
        } else {
            rt::append_trace_line("Formato dll no encontrado " + (file.empty() ? library : file) +
                                  " Para Empresa " + ESS.EMP_SS.str() + " Sucursal " +
                                  SUC.SUCURSAL.str());
            rt::notice("No se generó el archivo " + MOD.NOMB_ARH.clip() + " de " + pair +
                           ": la administradora no tiene formato de medio magnético, o su "
                           "biblioteca no está instalada",
                       "Medios magnéticos", rt::Icon::Exclamation);
        }
    }
    done.trace = trace_lines_from(headed);
    // A run that traced nothing past its heading has nothing to show.
    if (rt::trace_file_size() != headed) {
        std::error_code ec;
        if (std::filesystem::exists(rt::trace_path(), ec)) {
            rt::Window* w = rt::current_window();
            O_ABRIRARCHIVO(w ? w->handle() : 0, rt::trace_path());
        }
    }
    GLO.TREG = 0;
    redisplay();
}

namespace {

// "Generación de Medios Magnéticos": the pairs of ESU with their administrator and branch.
PairListLook media_look() {
    PairListLook look;
    look.key = kKey;
    look.caption = "Generación de Medios Magnéticos";
    look.view =
        "SELECT ESU.* FROM ESU INNER JOIN ESS ON ESU.EMP_SS = ESS.EMP_SS INNER JOIN "
        "SUC ON SUC.SUCURSAL = ESU.SUCURSAL";
    look.entity_tab = "Por Administradora";
    look.branch_prompt = "Sucursal :";
    look.before_tabs = [](rt::Window& w) {
        w.add(rt::ControlKind::Check, "?GLO:CLASIFICAMG", "Proceso Clasificado ?").var =
            rt::bind_var(MOD.CLASIFICAMG);
        w.add(rt::ControlKind::Display, "?GLO:ANO").var = rt::bind_var(GLO.ANO);
        w.control("?GLO:ANO")->picture = "@s4";
        w.add(rt::ControlKind::Display, "?GLO:MES").var = rt::bind_var(GLO.MES);
        w.control("?GLO:MES")->picture = "@s2";
    };
    return look;
}

struct MagneticMediaWindow : PairList {
    bool stays_open = true;

    MagneticMediaWindow() : PairList(media_look()) {
        secured = {"?DesMarcar",  "?Invertir",     "?Procesar", "?Todos", "?Query",
                   "?ESU:EMP_SS", "?ESU:SUCURSAL", "?Salir",    "?Help"};
        query_items = {{"Codigo ESS", "UPPER(ESS:EMP_SS)", "@s2"},
                       {"Descripcion ESS", "UPPER(ESS:DESCRIPCION)", "@s30"},
                       {"Formato de Archivo", "UPPER(ESS:FMT_ARCH)", "@s5"},
                       {"Sucursal", "UPPER(SUC:SUCURSAL)", "@s12"},
                       {"Nombre Sucursal", "UPPER(SUC:NOMBRE_SUC)", "@s30"}};
        query_ini = "QIRNA.INI";
        query_name = "ESU";
        rt::Control& list = *control("?Browse:1");
        list.list.columns = {
            "Proceso", "Entidad Administradora", "Descripción", "Formato de Archivo",
            "NIT",     "Dígito de verificación", "Sucursal",    "Nombre Sucursal"};
        list.list.row = [this](std::size_t i) {
            const rt::RecordSnapshot pair = ESU.snapshot(), entity = ESS.snapshot(),
                                     branch = SUC.snapshot();
            ESU.restore(row(i));
            ESS.clear();
            ESS.EMP_SS = ESU.EMP_SS.clip();
            if (!ESS.get(ESS.ESSLLAVE)) ESS.clear();
            SUC.clear();
            SUC.SUCURSAL = ESU.SUCURSAL.clip();
            if (!SUC.get(SUC.SUCLLAVE)) SUC.clear();
            std::vector<std::string> cells{marked(i) ? "1" : "0",
                                           ESU.EMP_SS.clip(),
                                           std::string(rt::first_chars(ESS.DESCRIPCION.clip(), 30)),
                                           ESS.FMT_ARCH.clip(),
                                           ESS.IDEN_ADM.clip(),
                                           ESS.DV.clip(),
                                           ESU.SUCURSAL.clip(),
                                           std::string(rt::first_chars(SUC.NOMBRE_SUC.clip(), 30))};
            ESU.restore(pair);
            ESS.restore(entity);
            SUC.restore(branch);
            return cells;
        };
    }

    bool OpenChecks() override {
        if (table_rows("ESE") == 0) {
            attention_media_magnetic_media("No hay empleados para procesar");
            stays_open = false;
        }
        if (table_rows("SUC") == 0) {
            attention_media_magnetic_media("No hay sucursales para procesar");
            return false;
        }
        if (table_rows("ESV") == 0) {
            attention_media_magnetic_media("No hay Administradoras sucursales Servicios");
            stays_open = false;
        }
        if (!stop_unless(PSS.send_sql("SELECT * FROM PSS"), "PSS")) return false;
        if (!PSS.next()) PSS.clear();
        const rt::RecordSnapshot parameters = PSS.snapshot();
        ESS.clear();
        ESS.EMP_SS = QIRNA::risk_administrator();
        if (!ESS.get(ESS.ESSLLAVE)) {
            attention_media_magnetic_media("Administradora de Riesgos no Ubicada " +
                                           QIRNA::risk_administrator());
            stays_open = false;
        }
        const bool only_with_records =
            rt::to_number(
                LEERVSV("Beno2:CtlEsu", 0, "verificar ama para grabar esu", "Numerica", "0")) != 0;
        PSS.restore(parameters);
        const long candidates = rebuild_branch_list(only_with_records);
        if (candidates < 0) return false;
        if (candidates == 0) {
            attention_media_magnetic_media("No hay Administradoras Sucursales ");
            stays_open = false;
        }
        return true;
    }
    bool Init() override {
        if (!MarkedList::Init()) return false;
        // A start that failed shows the window and closes it at once.
        if (!stays_open) close(rt::kRequestCancelled);
        return true;
    }
    // The month's records held for the generation as its command holds them: never while a
    // self-assessment of the month rewrites them, nor after one that did not end (said, a
    // failure counted, nothing generated).
    bool records_held(data::MonthRecordsLock& lock) {
        std::string why;
        if (data::hold_month_records(lock, kKey, "la generación de los medios magnéticos",
                                     GLO.ANO.clip(), GLO.MES.clip(), 0, why) == 0)
            return true;
        rt::count_failure();
        rt::notice("MEDIOS MAGNETICOS NO GENERADOS: " + why, "Atención", rt::Icon::Hand);
        return false;
    }
    void process_marked_pairs() override {
        data::MonthRecordsLock held;
        if (!records_held(held)) return;
        const long total = static_cast<long>(row_count());
        long done = 0;
        for (std::size_t i = 1; i <= row_count(); ++i) {
            if (!marked(i)) continue;
            if (!fetch(i)) continue;
            OMAGNETICOS();
            toggle_mark(i);
            GLO.TREG = static_cast<std::int32_t>(++done * 100 / total);
            Display();
        }
        GLO.TREG = 0;
        Display();
    }
    void process_all() override {
        data::MonthRecordsLock held;
        if (!records_held(held)) return;
        const long total = table_rows("ESU");
        if (!stop_unless(ESU.send_sql("SELECT * FROM ESU  ORDER BY ESU.EMP_SS,ESU.SUCURSAL"),
                         "ESU"))
            return;
        std::vector<rt::RecordSnapshot> pairs;
        while (ESU.next()) pairs.push_back(ESU.snapshot());
        if (!stop_unless(rt::error_code() == rt::kNoRecordAvailable, "ESU")) return;
        long done = 0;
        for (const rt::RecordSnapshot& p : pairs) {
            ESU.restore(p);
            OMAGNETICOS();
            GLO.TREG = total > 0 ? static_cast<std::int32_t>(++done * 100 / total) : 0;
            Display();
        }
        GLO.TREG = 0;
        Display();
    }
    void TakeAccepted(rt::Control& c) override {
        if (c.name == "?GLO:CLASIFICAMG")
            Update();
        else
            PairList::TakeAccepted(c);
    }
};

}  // namespace

}  // namespace QIRNA

namespace BENO2 {

void AUT505(const std::vector<std::string>&) {
    rt::OpenedHere ese(ESE), suc(SUC), esv(ESV), esu(ESU), ess(ESS), pss(PSS), ama(AMA);
    QIRNA::MagneticMediaWindow w;
    w.Run();
}

}  // namespace BENO2

namespace {
const bool registered = (rt::register_procedure("OMAGNETICOS", [] { QIRNA::OMAGNETICOS(); }),
                         rt::register_procedure("BENO2:AUT505", [] { BENO2::AUT505({}); }), true);
}  // namespace
