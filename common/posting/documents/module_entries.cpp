// The posting of an entry another module hands over into the voucher of its document: the
// structure and third party of the entry by the document's kind, the header found or made,
// the entry merged into the line of the same account and indices or added, the balances of
// the arguments' period, and the header's totals over all its lines; one unit under the
// voucher's lock.
#include "common/posting/documents/module_entries.h"

#include <atomic>
#include <string>
#include <vector>

#include "common/params.h"
#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/context/module_entries.h"
#include "data/globals.h"
#include "data/tables/art.h"
#include "data/tables/bct.h"
#include "data/tables/cig.h"
#include "data/tables/cigd.h"
#include "data/tables/cigh.h"
#include "data/tables/cpb.h"
#include "data/tables/cpd.h"
#include "data/tables/cpj.h"
#include "data/tables/cue.h"
#include "data/tables/cui.h"
#include "data/tables/cuma.h"
#include "data/tables/dfr.h"
#include "data/tables/dfri.h"
#include "data/tables/facj.h"
#include "data/tables/faij.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/fpf.h"
#include "data/tables/ipf.h"
#include "data/tables/mbc.h"
#include "data/tables/mbcd.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/mvm.h"
#include "data/tables/ndc.h"
#include "data/tables/ndch.h"
#include "data/tables/ocp.h"
#include "data/tables/ocpc.h"
#include "data/tables/ocpi.h"
#include "data/tables/pro.h"
#include "data/tables/rmr.h"
#include "data/tables/trc.h"
#include "data/tables/trd.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Kinds, classes and sides are compared through this, so trailing blanks and letter case in the
// stored text do not matter.
std::string up_module_entries(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// What each kind of document writes on its voucher.
struct Kind {
    // The word is matched against the upper-cased kind given by the caller. Batch and detail go to
    // a new header, program and table to a new line.
    const char* word;
    const char* batch;
    const char* detail;
    const char* program;
    const char* table;
};
// The words are all different and are compared whole, so the order of the rows is free: "DFR" does
// not match the row of "DFRI".
constexpr Kind kKinds[] = {
    {"MVM", "INVENTARIOS", "AUTOMATICO DE INVENTARIOS", "Voke1:RptContable", "MVM"},
    {"FCTI", "COMPROMISOS", "AUTOMATICO DE COMPROMISOS", "Vesk1:RptContableFCT", "FCT"},
    {"CIGH", "COMPROBANTES", "AUTOMATICO DE COMPROBANTES", "Vesk1:RptContableCIGD", "CIG"},
    {"OCPI", "COMPRAS", "AUTOMATICO DE COMPRAS", "Mafro:RptContableRMR", "RMR"},
    {"OCPC", "COMPRAS", "AUTOMATICO DE COMPRAS", "Mafro:RptContableRMR", "RMR"},
    {"NDCH", "NOTAS", "AUTOMATICO DE NOTAS FINANCIERAS", "Vesk1:RptContableNDC", "NDC"},
    {"DFRI", "DIFERIDOS", "AUTOMATICO CUOTAS DE DIFERIDOS", "Qiso:RptContableDFRI", "DFRI"},
    {"DFR", "DIFERIDOS", "AUTOMATICO DE DIFERIDOS", "Qiso:RptContableDFR", "DFR"},
    {"FAIJ", "CAJA", "AUTOMATICO DE CAJA", "Ranu2:RptContableFAIJ", "FAIJ"},
    {"MBCD", "BANCOS", "AUTOMATICO DE BANCOS", "Vesk4:RptContableMBC", "MBCD"},
};

// The analysis values of the entry's line.
struct Structure {
    // An empty string means that the line has no value for that index.
    std::string UBICACION, IDTERCERO, CCOSTO, AREA, DPTO, GRUPO, SUBGRUPO, PRODUCTO, SECCION,
        SUCURSAL, PROYECTO, NIVEL, DIVISION, SUBDIVISION;
};

// The index tags of a line and the value each one names; the first eleven are blanked
// when the account does not carry them, all fourteen are compared for a merge.
struct Tag {
    const char* tag;
    // The two member pointers tie a value of the entry to its column in MCH, so that one loop can
    // blank, compare or copy every index.
    std::string Structure::*value;
    rt::CString<21> MchRecord::*field;
};
// The order matters: the first kBlanked rows are the ones index_list() may blank one by one. A tag
// is the text of the index type and can differ from the member, as "%DEPTO" does for DPTO.
const Tag kModuleEntriesTags[] = {
    {"%UBICACION", &Structure::UBICACION, &MchRecord::UBICACION},
    {"%TERCERO", &Structure::IDTERCERO, &MchRecord::IDTERCERO},
    {"%CCOSTO", &Structure::CCOSTO, &MchRecord::CCOSTO},
    {"%AREA", &Structure::AREA, &MchRecord::AREA},
    {"%DEPTO", &Structure::DPTO, &MchRecord::DPTO},
    {"%GRUPO", &Structure::GRUPO, &MchRecord::GRUPO},
    {"%SUBGRUPO", &Structure::SUBGRUPO, &MchRecord::SUBGRUPO},
    {"%PRODUCTO", &Structure::PRODUCTO, &MchRecord::PRODUCTO},
    {"%SECCION", &Structure::SECCION, &MchRecord::SECCION},
    {"%SUCURSAL", &Structure::SUCURSAL, &MchRecord::SUCURSAL},
    {"%PROYECTO", &Structure::PROYECTO, &MchRecord::PROYECTO},
    {"%NIVEL", &Structure::NIVEL, &MchRecord::NIVEL},
    {"%DIVISION", &Structure::DIVISION, &MchRecord::DIVISION},
    {"%SUBDIVISION", &Structure::SUBDIVISION, &MchRecord::SUBDIVISION}};
// Counts the rows from "%UBICACION" to "%PROYECTO". A row added or moved among them has to keep
// this number in step.
constexpr std::size_t kBlanked = 11;

// The tag must come with its own "%". In "%GRUPO%AREA", "%GRUPO" is found at 0 and ends at 6,
// where the next "%" stands, so it counts. In "%AREAS", "%AREA" is followed by "S" and is passed
// over.
bool carries(const std::string& list, const char* tag) {
    // Each kind stands in the list after its own "%", so that DIVISION is not found inside
    // SUBDIVISION.
    const std::string t(tag);
    for (std::size_t at = list.find(t); at != std::string::npos; at = list.find(t, at + 1)) {
        const std::size_t end = at + t.size();
        if (end == list.size() || list[end] == '%') return true;
    }
    return false;
}

// Identifiers of headers and lines: the company, site, today and the clock, with a counter
// of the process so that two built within one hundredth differ.
std::string identifier() {
    // The counter starts again with each process, so two processes can still build the same text.
    // For that reason header() looks the identifier up and also tries again after a duplicate key.
    static std::atomic<long> counter{0};
    const rt::Date today = rt::today();
    return GLO.CIAUSR.clip() + GLO.IDSEDE.clip() +
           rt::num_text(static_cast<long>(rt::year_of(today))) +
           zero_filled(rt::month_of(today), 2) + zero_filled(rt::day_of(today), 2) +
           rt::num_text(static_cast<long long>(rt::clock_now().clock_number())) +
           rt::num_text(++counter);
}

// The state of one call. The document's own rows are not passed in: they are read from the shared
// table buffers (MVM, FCTI, OCPC, FAIJ and so on), which must already hold the right row when
// run() starts.
struct EntryPosting {
    std::string kind, type, number, year, month;
    rt::Date date{};
    QcuedEntry entry;
    // When set, the detail of CIGH and MBCD lines is the name of the third party instead of a
    // description.
    bool detail_by_third = false;
    // Stays null for a kind that is not in kKinds. The entry is then still posted, but with an
    // empty structure, no references and none of the kind's line fields.
    const Kind* k = nullptr;
    Structure s;
    // Built by index_list(), for example "%CCOSTO%TERCERO", and read by merge() to know which
    // indices to compare.
    std::string list;
    // The lines as last written, held back here until the unit is committed and then handed to the
    // caller's queue.
    std::vector<MchRecord> written;

    // Only traces and counts the failure; nothing is thrown, so the caller must itself return
    // false to stop the posting.
    void fail(const std::string& text) {
        trace_line(text);
        rt::count_failure();
    }
    // The result is false in every case, so that a refused statement can be reported and returned
    // in one step.
    bool statement_failed(const std::string& sql) {
        fail("ERROR EN SENTENCIA SQL " + rt::clip(sql) + " " + rt::driver_message());
        return false;
    }

    // Turns the code of a third party into its NIT, which is what the line stores. An empty or
    // unknown code gives an empty text, and clearing the error keeps such a miss from being taken
    // later for a failure of the posting.
    std::string third_party_of(const std::string& code) {
        if (code.empty()) return {};
        rt::OpenedHere p(PRO);
        PRO.clear();
        PRO.IDTERCERO = code;
        const bool found = PRO.get(PRO.PROLLAVE);
        rt::clear_error();
        return found ? PRO.NIT.clip() : std::string();
    }
    // An empty code is not looked up at all; like an unknown one it gives an empty name.
    std::string name_of(const std::string& code) {
        rt::OpenedHere p(PRO);
        PRO.clear();
        PRO.IDTERCERO = code;
        const bool found = !code.empty() && PRO.get(PRO.PROLLAVE);
        rt::clear_error();
        return found ? PRO.RAZON_SOCIAL.clip() : std::string();
    }

    // Works for any row with these eight columns. The branch, project, level and division are left
    // as they were, for the caller to fill where its row has them.
    template <class Row>
    void structure_from(const Row& r) {
        s.UBICACION = r.UBICACION.clip();
        s.CCOSTO = r.CCOSTO.clip();
        s.AREA = r.AREA.clip();
        s.DPTO = r.DPTO.clip();
        s.GRUPO = r.GRUPO.clip();
        s.SUBGRUPO = r.SUBGRUPO.clip();
        s.PRODUCTO = r.PRODUCTO.clip();
        s.SECCION = r.SECCION.clip();
    }

    // The structure of a row that also carries the branch, project, level and division.
    template <class Row>
    void whole_structure_from(const Row& r) {
        structure_from(r);
        s.SUCURSAL = r.SUCURSAL.clip();
        s.PROYECTO = r.PROYECTO.clip();
        s.NIVEL = r.NIVEL.clip();
        s.DIVISION = r.DIVISION.clip();
        s.SUBDIVISION = r.SUBDIVISION.clip();
    }

    // The invoice stays in FCT's buffer, where header_references() and line_fields() take its
    // number from. On a miss the buffer is emptied, so that the number and third party of an
    // earlier invoice cannot slip in.
    void read_invoice(const std::string& key) {
        rt::OpenedHere f(FCT);
        FCT.clear();
        FCT.CNSFCT = key;
        if (!FCT.get(FCT.FCTLLAVE0)) FCT.clear();
        rt::clear_error();
    }

    // The structure and third party of the entry by its document's kind.
    void structure() {
        // Values not set by the branch below must be empty, because later steps copy and compare
        // all fourteen.
        s = Structure{};
        std::string third;
        const std::string w = k ? k->word : "";
        if (w == "MVM") {
            whole_structure_from(MVM);
            third = MVM.IDTERCERO.clip();
        } else if (w == "OCPI") {
            structure_from(OCPI);
            s.SUCURSAL = OCPI.SUCURSAL.clip();
            s.PROYECTO = OCPI.PROYECTO.clip();
            // The third party of both order kinds is in the order's own row, OCP, which is not
            // read here and must already be in its buffer.
            third = OCP.IDTERCERO.clip();
        } else if (w == "OCPC") {
            whole_structure_from(OCPC);
            third = OCP.IDTERCERO.clip();
        } else if (w == "FCTI" || w == "CIGH") {
            // A CIGH entry takes its structure from the FCTI row in the buffer, though its third
            // party comes from CIG.
            whole_structure_from(FCTI);
            if (w == "FCTI") {
                read_invoice(FCTI.CNSFCT.clip());
                third = FCT.IDTERCERO.clip();
                const std::string how = up_module_entries(entry.CLASE.str());
                if (how == "IPF") {
                    // For this class a third party on the FCTI row itself goes before that of the
                    // invoice; a blank one falls back to the invoice's.
                    third = FCTI.IDTERCERO.blank() ? FCT.IDTERCERO.clip() : FCTI.IDTERCERO.clip();
                } else if (how == "TRF") {
                    third = FCT.IDTERCERO.clip();
                }
            } else {
                third = CIG.IDTERCERO.clip();
                // Paid through a company account: the account's third party, up to "%E".
                if (up_module_entries(entry.CLASE.str()) == "BCT" &&
                    up_module_entries(FPF.TIPO_PAGO.str()) == "M") {
                    // The account is looked up by the bank, branch and number of the CIGD row in
                    // the buffer. If it is not found, the third party of CIG stands.
                    rt::OpenedHere b(BCT);
                    BCT.clear();
                    BCT.BANCO = CIGD.BANCO.clip();
                    BCT.SUCURSAL = CIGD.SUCURSAL.clip();
                    BCT.CTA_BCO = CIGD.CTA_BCO.clip();
                    if (BCT.get(BCT.BCTLLAVE)) {
                        const std::string text = BCT.TERCERO.clip();
                        // A text such as "123%E45" gives "123". Without "%E" the search returns
                        // npos and the whole text is taken.
                        third = text.substr(0, text.find("%E"));
                    }
                    rt::clear_error();
                }
            }
        } else if (w == "NDCH") {
            whole_structure_from(NDCH);
            rt::OpenedHere n(NDC);
            NDC.clear();
            NDC.NDCCNS = NDCH.NDCCNS.clip();
            // NDC stays in its buffer for the references and the line, so a miss has to leave it
            // empty rather than holding another note.
            if (!NDC.get(NDC.NDCLLAVE)) NDC.clear();
            rt::clear_error();
            third = NDC.IDTERCERO.clip();
        } else if (w == "DFRI" || w == "DFR") {
            structure_from(DFRI);
            s.SUCURSAL = DFRI.SUCURSAL.clip();
            s.DIVISION = DFRI.DIVISION.clip();
            s.SUBDIVISION = DFRI.SUBDIVISION.clip();
            // A DFRI entry has to fetch its DFR row. For the kind DFR the row is expected in the
            // buffer already and is left alone.
            if (w == "DFRI") {
                rt::OpenedHere d(DFR);
                DFR.clear();
                DFR.CNSDFR = DFRI.CNSDFR.clip();
                if (!DFR.get(DFR.DFRLLAVE)) DFR.clear();
                rt::clear_error();
            }
            third = DFR.IDTERCERO.clip();
        } else if (w == "FAIJ") {
            whole_structure_from(FAIJ);
            third = FAIJ.IDTERCERO.clip();
        } else if (w == "MBCD") {
            structure_from(MBCD);
            // The branch comes from SUCCIA here, while the other kinds take it from a column named
            // SUCURSAL.
            s.SUCURSAL = MBCD.SUCCIA.clip();
            s.PROYECTO = MBCD.PROYECTO.clip();
            s.NIVEL = MBCD.NIVEL.clip();
            s.DIVISION = MBCD.DIVISION.clip();
            s.SUBDIVISION = MBCD.SUBDIVISION.clip();
            third = MBC.BENEFICIARIO.clip();
        }
        // Whatever the branch put in `third` is a key of PRO, including the text cut from a bank
        // account; the line gets the NIT found under it.
        s.IDTERCERO = third_party_of(third);
    }

    // The account's index list, "%" before each kind; a refused statement fails the entry.
    bool index_list() {
        // Has to run after structure(), whose values it blanks, and before merge() and new_line(),
        // which use both the list and the remaining values.
        list.clear();
        const std::string company = GLO.CIAUSR.clip();
        const std::string sql = "SELECT * FROM TRC  WHERE TRC.COMPANIA = " + FNSQLFMT(company) +
                                " ORDER BY TRC.COMPANIA,TRC.INDICE";
        // The company's index types are read to the end first, and only then looked up one by one
        // for the account.
        std::vector<std::string> kinds;
        {
            rt::OpenedHere t(TRC);
            if (!TRC.send_sql(sql)) return statement_failed(sql);
            while (TRC.next()) kinds.push_back(TRC.INDICE.clip());
            rt::clear_error();
        }
        rt::OpenedHere c(CUI);
        for (const std::string& index : kinds) {
            CUI.clear();
            CUI.COMPANIA = company;
            CUI.CUENTA = entry.CUENTA.clip();
            CUI.INDICE = index;
            // With the types AREA and CCOSTO in the company and only CCOSTO set for the account,
            // the list becomes "%CCOSTO".
            if (CUI.get(CUI.CUILLAVE)) list += "%" + rt::upper(index);
            rt::clear_error();
        }
        // No index type: no analysis value at all; otherwise those the account does not carry
        // (the level, division and subdivision are kept).
        for (std::size_t i = 0; i < std::size(kModuleEntriesTags); ++i) {
            // With the list "%CCOSTO" the area is blanked, but the level, at position 11, is kept
            // although it is not listed. With an empty list all fourteen are blanked.
            if (list.empty() || (i < kBlanked && !carries(list, kModuleEntriesTags[i].tag)))
                s.*kModuleEntriesTags[i].value = "";
        }
        return true;
    }

    // Company, year, month, type and number together name one voucher. The values pass through
    // FNSQLFMT because they are put into the statement as text.
    std::string voucher_where() const {
        return "MCP.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) + " AND " +
               "MCP.ANO = " + FNSQLFMT(year) + " AND " + "MCP.MES = " + FNSQLFMT(month) + " AND " +
               "MCP.COMPROBANTE = " + FNSQLFMT(type) + " AND " +
               "MCP.DOCUMENTO = " + FNSQLFMT(number);
    }

    // The voucher's header, found or made; it stays in MCP's buffer.
    bool header() {
        const std::string sql = "SELECT * FROM MCP  WHERE " + voucher_where();
        GLO.FILTRADO = sql;
        {
            // An existing header is used as it stands: its batch, detail and references remain
            // those of the entry that made it.
            rt::OpenedHere m(MCP);
            if (!MCP.send_sql(sql)) return statement_failed(sql);
            const bool found = MCP.next();
            rt::clear_error();
            if (found) return true;
        }
        rt::Connection& c = rt::thread_connection();
        // Each attempt builds a new identifier. Only one that is taken or refused as a duplicate
        // leads to another attempt; any other error ends the loop at once.
        for (int attempt = 0; attempt < 10; ++attempt) {
            MCP.clear();
            MCP.USUARIO = GLO.USUARIO.clip();
            MCP.FECHACTABLE = date;
            MCP.FECHA_MDF_DATE = date;
            MCP.FECHA_MDF_TIME = rt::clock_now();
            MCP.MCPCNS = identifier();
            MCP.COMPANIA = GLO.CIAUSR.clip();
            MCP.ANO = year;
            MCP.MES = month;
            MCP.COMPROBANTE = type;
            MCP.DOCUMENTO = number;
            if (k) {
                MCP.LOTE = rt::upper(k->batch);
                MCP.DETALLE = rt::upper(k->detail);
            }
            header_references();
            rt::OpenedHere m(MCP);
            {
                // Looking up the identifier overwrites MCP's buffer, so the new header is set
                // aside and put back afterwards, whether the key was found or not.
                McpRecord wanted = MCP;
                MCP.clear();
                MCP.COMPANIA = wanted.COMPANIA.str();
                MCP.MCPCNS = wanted.MCPCNS.str();
                const bool taken = MCP.get(MCP.MCPLLAVE);
                rt::clear_error();
                static_cast<McpRecord&>(MCP) = wanted;
                if (taken) continue;
            }
            // A header of the same identifier added by another process at that moment
            // refuses this one: the identifier is built again.
            rt::Transaction attempt_unit(c);
            // The insert has a unit of its own inside that of the whole posting, so that a refused
            // one is rolled back before the next attempt.
            if (MCP.add() && attempt_unit.commit()) return true;
            // The error code is read before the rollback, which runs statements of its own and
            // could replace it.
            const bool duplicate = rt::error_code() == rt::kDuplicateKey;
            attempt_unit.rollback();
            if (!duplicate) break;
        }
        // Reached after ten identifiers in use, or after the first error of another sort.
        fail("ERROR AL CREAR REGISTRO (MCP)");
        return false;
    }

    void header_references() {
        // Called only while a header is being made. It relies on structure() having run before it,
        // since that loads FCT for FCTI, NDC for NDCH and DFR for DFRI.
        const std::string w = k ? k->word : "";
        if (w == "MVM") {
            MCP.REFERENCIA1 = MVM.TRANS.clip();
            MCP.REFERENCIA2 = MVM.DOCTO.clip();
            MCP.IND_CONVENIO = MVM.MNJ_CONVENIO.clip();
            MCP.CONVENIO = MVM.CONVENIO.clip();
            MCP.CPTCONVENIO = MVM.CPTCONVENIO.clip();
        } else if (w == "FCTI") {
            MCP.REFERENCIA1 = FCT.N_FACTURA.clip();
        } else if (w == "CIGH") {
            // The number is converted first, so "42" and "0042" give the same reference.
            MCP.REFERENCIA1 = rt::format_number(rt::to_number(CIG.N_CBTE.clip()), "@N06");
        } else if (w == "NDCH") {
            MCP.REFERENCIA1 = NDC.N_NOTA.clip();
        } else if (w == "DFRI" || w == "DFR") {
            MCP.REFERENCIA1 = DFR.REFERENCIA.clip();
        } else if (w == "FAIJ") {
            MCP.REFERENCIA1 = FACJ.NUMERO.clip();
            MCP.REFERENCIA2 = "";
        } else if (w == "MBCD") {
            MCP.REFERENCIA1 = MBCD.DOCUMENTO.clip();
            MCP.REFERENCIA2 = MBC.N_CHEQUE.clip();
        }
    }

    // The line of the same account and indices in the voucher, merged into; false when a
    // statement or a write was refused. `merged` says whether there was one.
    bool merge(bool& merged) {
        // The statement narrows the lines to the voucher, account and period; the indices are
        // compared afterwards in memory, because which ones count depends on the account's list.
        merged = false;
        const std::string company = GLO.CIAUSR.clip();
        const std::string sql = "SELECT * FROM MCH  WHERE MCH.COMPANIA = " + FNSQLFMT(company) +
                                " AND " + "MCH.MCPCNS = " + FNSQLFMT(MCP.MCPCNS.clip()) + " AND " +
                                "MCH.CUENTA = " + FNSQLFMT(entry.CUENTA.clip()) + " AND " +
                                "MCH.ANO = " + FNSQLFMT(year) + " AND " +
                                "MCH.MES = " + FNSQLFMT(month);
        GLO.FILTRADO = sql;
        // The rows are copied out before any is changed, because the balance control and the
        // update below work on the same MCH buffer the query fills.
        std::vector<rt::RecordSnapshot> rows;
        {
            rt::OpenedHere m(MCH);
            if (!MCH.send_sql(sql)) return statement_failed(sql);
            while (MCH.next()) rows.push_back(MCH.snapshot());
            rt::clear_error();
        }
        for (const rt::RecordSnapshot& row : rows) {
            MCH.restore(row);
            bool same = true;
            for (const Tag& t : kModuleEntriesTags) {
                // Only indices the account carries can tell two lines apart. A level that differs
                // does not prevent the merge when "%NIVEL" is not in the list, and with an empty
                // list the first line of the account matches.
                if (carries(list, t.tag) && (MCH.*t.field).clip() != s.*t.value) same = false;
            }
            if (!same) continue;
            merged = true;
            PctGroup cleared;
            // Must come before VALOR is touched, while the buffer still holds the line as stored.
            // run() makes the matching call with 1 once the new amount is in place.
            if (XOBEQ::CONTROLCUENTAS(3, cleared) != 0) return false;
            const std::string side = up_module_entries(entry.TIPO.str());
            if (side != up_module_entries(MCH.TIPO.str())) {
                // Opposite sides are netted. A stored DB of 100 less an entry of 30 leaves DB 70;
                // less an entry of 150 it gives -50, stored as 50 on the entry's side. An exact
                // match leaves 0 on the old side.
                MCH.VALOR -= entry.VALOR;
                if (MCH.VALOR < 0) {
                    MCH.VALOR = -MCH.VALOR;
                    MCH.TIPO = side;
                }
            } else {
                MCH.VALOR += entry.VALOR;
            }
            rt::OpenedHere m(MCH);
            if (!MCH.put()) {
                fail("ERROR AL ACTUALIZAR MOVIMIENTO (MCH)");
                return false;
            }
            keep(MCH);
            return true;
        }
        // No line matched: this is success with `merged` still false, which tells run() to add a
        // new one.
        return true;
    }

    // A line is known by its header and its own number. A later copy replaces the earlier one, so
    // that the caller gets each line once, with its last amount.
    void keep(const MchRecord& line) {
        for (MchRecord& w : written) {
            if (w.MCPCNS.clip() == line.MCPCNS.clip() &&
                w.NROASIENTO.clip() == line.NROASIENTO.clip()) {
                w = line;
                return;
            }
        }
        written.push_back(line);
    }

    // The kind's own fields of a new line.
    void line_fields() {
        // new_line() has cleared MCH and set the common fields before this, so a column not set
        // for the kind stays empty or zero.
        const std::string w = k ? k->word : "";
        if (w == "MVM") {
            MCH.DETALLE = "Contabilizacion de Inventarios " + MVM.TRANS.clip();
            MCH.CNSTABLA = rt::num_text(static_cast<long>(MVM.CNSMVM));
            MCH.REFERENCIA1 = MVM.TRANS.clip();
            MCH.REFERENCIA2 = MVM.DOCTO.clip();
            MCH.MNJ_CONVENIO = MVM.MNJ_CONVENIO.clip();
            MCH.CONVENIO = MVM.CONVENIO.clip();
            MCH.CPTCONVENIO = MVM.CPTCONVENIO.clip();
        } else if (w == "FCTI") {
            MCH.DETALLE = concept_description(FCTI.IMPUTACION.clip());
            MCH.CNSTABLA = FCTI.CNSFCT.clip();
            MCH.REFERENCIA1 = FCT.N_FACTURA.clip();
            MCH.VALORBASE = FCTI.BASE;
            MCH.PORCENTAJE = FCTI.TASA;
            MCH.CPTORETEN = FCTI.CPTORETEN.clip();
            MCH.N_CUOTA = FCTI.N_CUOTA;
        } else if (w == "CIGH") {
            MCH.DETALLE = FPF.DESCRIPCION.clip();
            if (detail_by_third) MCH.DETALLE = name_of(CIG.IDTERCERO.clip());
            MCH.CNSTABLA = CIGH.CNSCIG.clip();
            MCH.REFERENCIA1 = rt::format_number(rt::to_number(CIG.N_CBTE.clip()), "@N06");
            {
                // The row is read again by the keys in CIGH, whatever the buffer held. If there is
                // none, the bank, cheque and reference columns of the line are left empty.
                rt::OpenedHere d(CIGD);
                CIGD.clear();
                CIGD.CNSCIG = CIGH.CNSCIG.clip();
                CIGD.CNSFCT = CIGH.CNSFCT.clip();
                if (!CIGD.get(CIGD.CIGDLLAVE)) CIGD.clear();
                rt::clear_error();
            }
            // A line of class BCT shows the cheque number as its second reference; other classes
            // show the row's own.
            MCH.REFERENCIA2 = up_module_entries(entry.CLASE.str()) == "BCT"
                                  ? CIGD.N_CHEQUE.clip()
                                  : CIGD.REFERENCIA2.clip();
            MCH.BANCO_G = CIGD.BANCO.clip();
            MCH.SUCURSAL_G = CIGD.SUCURSAL.clip();
            MCH.CTA_BCO_G = CIGD.CTA_BCO.clip();
            MCH.N_CHEQUE = CIGD.N_CHEQUE.clip();
            rt::OpenedHere c(CUE);
            CUE.clear();
            CUE.COMPANIA = GLO.CIAUSR.clip();
            CUE.CUENTA = entry.CUENTA.clip();
            // Base, rate and concept are filled only for an account marked with "1", "S" or "s".
            // An account not found in CUE counts as unmarked.
            const bool withholding =
                CUE.get(CUE.CUELLAVE) && (CUE.INDRETENCION.clip() == "1" ||
                                          up_module_entries(CUE.INDRETENCION.str()) == "S");
            rt::clear_error();
            if (withholding) {
                // This read replaces the FCTI row from which structure() took the analysis values.
                // They are already copied into `s`, so the line keeps them.
                rt::OpenedHere f(FCTI);
                FCTI.clear();
                FCTI.CNSFCT = CIGH.CNSFCT.clip();
                FCTI.N_CUOTA = CIGH.N_CUOTA;
                if (FCTI.get(FCTI.FCTILLAVE)) {
                    MCH.VALORBASE = FCTI.BASE;
                    MCH.PORCENTAJE = FCTI.TASA;
                    MCH.CPTORETEN = FCTI.CPTORETEN.clip();
                }
                rt::clear_error();
            }
            MCH.N_CUOTA = CIGH.N_CUOTA;
        } else if (w == "OCPI" || w == "OCPC") {
            MCH.DETALLE = FPF.DESCRIPCION.clip();
            MCH.CNSTABLA = rt::num_text(static_cast<long>(RMR.CNSRMR));
            MCH.REFERENCIA1 = RMR.REFERENCIA1.clip();
            MCH.REFERENCIA2 = RMR.REFERENCIA2.clip();
        } else if (w == "NDCH") {
            MCH.DETALLE = concept_description(NDCH.IMPUTACION.clip());
            MCH.CNSTABLA = NDCH.NDCCNS.clip();
            MCH.REFERENCIA1 = NDC.N_NOTA.clip();
            MCH.REFERENCIA2 = NDC.REFERENCIA2.clip();
            MCH.N_CUOTA = NDCH.N_CUOTA;
        } else if (w == "DFRI") {
            MCH.DETALLE = CPD.DESCRIPCION.clip();
            MCH.CNSTABLA = DFRI.CNSDFRP.clip();
            MCH.REFERENCIA1 = DFR.REFERENCIA.clip();
            MCH.N_CUOTA = DFRI.N_CUOTA;
        } else if (w == "DFR") {
            MCH.DETALLE = TRD.DESCRIPCION.clip();
            MCH.CNSTABLA = DFR.CNSDFR.clip();
            MCH.REFERENCIA1 = DFR.REFERENCIA.clip();
        } else if (w == "FAIJ") {
            // A row of type "C" is described by its concept, any other by its article; when the
            // article is not found, its code stands in for the description.
            if (up_module_entries(FAIJ.TIPO.str()) == "C") {
                rt::OpenedHere c(CPJ);
                CPJ.clear();
                CPJ.COMPANIA = GLO.CIAUSR.clip();
                CPJ.CONCEPTO = FAIJ.CONCEPTO.clip();
                MCH.DETALLE = CPJ.get(CPJ.CPJLLAVE) ? CPJ.DESCRIPCION.clip() : std::string();
                rt::clear_error();
            } else {
                rt::OpenedHere a(ART);
                ART.clear();
                ART.COMPANIA = GLO.CIAUSR.clip();
                ART.BODEGA = GLO.BODEGA.clip();
                ART.ARTICULO = FAIJ.ARTICULO.clip();
                const bool found = ART.get(ART.ARTLLAVE);
                rt::clear_error();
                MCH.DETALLE = "VENTA ARTICULO " + (found ? up_module_entries(ART.DESCRIPCION.str())
                                                         : up_module_entries(FAIJ.ARTICULO.str()));
            }
            MCH.CNSTABLA = rt::num_text(static_cast<long>(FAIJ.CNSFAIJ));
            MCH.REFERENCIA1 = FACJ.NUMERO.clip();
            MCH.REFERENCIA2 = "";
            MCH.MONEDA = FAIJ.MONEDA.clip();
            MCH.N_CUOTA = FAIJ.N_LINEA;
        } else if (w == "MBCD") {
            {
                rt::OpenedHere c(CPB);
                CPB.clear();
                CPB.CPTBCO = MBCD.CONCEPTO.clip();
                MCH.DETALLE = CPB.get(CPB.CPBLLAVE) ? CPB.DESCRIPCION.clip() : std::string();
                rt::clear_error();
            }
            if (detail_by_third) MCH.DETALLE = name_of(MBC.BENEFICIARIO.clip());
            // The last one set wins: the concept's description, then the beneficiary's name if so
            // configured, then the row's own detail when it is filled.
            if (!MBCD.DETALLE.blank()) MCH.DETALLE = MBCD.DETALLE.clip();
            MCH.CNSTABLA = MBCD.CNSMBC.clip();
            MCH.REFERENCIA1 = MBCD.DOCUMENTO.clip();
            MCH.REFERENCIA2 = MBC.N_CHEQUE.clip();
            MCH.N_CHEQUE = MBC.N_CHEQUE.clip();
            MCH.CPTORETEN = "0";
            MCH.N_CUOTA = static_cast<std::int16_t>(rt::to_number(MBCD.ITEM.clip()));
        }
        if (k) {
            // Kept to 20 characters: "Vesk1:RptContableCIGD" has 21 and is stored as
            // "Vesk1:RptContableCIG".
            MCH.PROGRAMA = rt::sub(k->program, 1, 20);
            MCH.TABLA = k->table;
        }
    }

    std::string concept_description(const std::string& account) {
        rt::OpenedHere i(IPF);
        IPF.clear();
        IPF.COMPANIA = GLO.CIAUSR.clip();
        IPF.IMPUTACION = account;
        const bool found = IPF.get(IPF.IPFLLAVE);
        rt::clear_error();
        return found ? IPF.DESCRIPCION.clip() : std::string();
    }

    bool new_line() {
        std::string master_text;
        {
            rt::OpenedHere c(CUMA);
            CUMA.clear();
            // The text of the entry's MAESTRO row goes to AUXILIAR below. A row that is not found
            // leaves it empty and does not stop the posting.
            CUMA.CNSCUMA = static_cast<std::int32_t>(rt::to_number(entry.MAESTRO.clip()));
            if (CUMA.get(CUMA.CUMALLAVE0)) master_text = CUMA.TEXTO.clip();
            rt::clear_error();
        }
        MCH.clear();
        MCH.COMPANIA = GLO.CIAUSR.clip();
        MCH.ANO = year;
        MCH.MES = month;
        MCH.COMPROBANTE = type;
        MCH.DOCUMENTO = number;
        MCH.MCPCNS = MCP.MCPCNS.clip();
        // A second call of identifier() raises the counter, so the line's number differs from that
        // of a header made just before.
        MCH.NROASIENTO = identifier();
        MCH.FECHACTABLE = date;
        MCH.CUENTA = entry.CUENTA.clip();
        MCH.VALOR = entry.VALOR;
        MCH.TIPO = entry.TIPO.clip();
        line_fields();
        // Copies what index_list() left: a value the account does not carry is already empty here,
        // except a kept level, division or subdivision.
        for (const Tag& t : kModuleEntriesTags) MCH.*t.field = s.*t.value;
        MCH.IDMANUAL = "0";
        MCH.USUARIO = GLO.USUARIO.clip();
        MCH.FECHA_MDF_DATE = rt::today();
        MCH.FECHA_MDF_TIME = rt::clock_now();
        MCH.AUXILIAR = master_text;
        MCH.DIA = rt::format_number(static_cast<double>(rt::day_of(date)), "@n02");
        // Set in the header's buffer only; nothing is written here. totals() carries it over its
        // own read and stores it with the sums.
        MCP.GRUPOUS = GLO.GRUPO.clip();
        rt::OpenedHere m(MCH);
        if (!MCH.add()) {
            fail("ERROR AL CREAR MOVIMIENTO (MCH)");
            return false;
        }
        keep(MCH);
        return true;
    }

    bool totals() {
        // The sums are taken afresh from the stored lines instead of adding the entry to the old
        // totals, so merged and netted lines come out right. It therefore has to run after the
        // line is written.
        const std::string company = GLO.CIAUSR.clip();
        const std::string sql = "SELECT * FROM MCH WHERE MCH.COMPANIA = " + FNSQLFMT(company) +
                                " AND " + "MCH.MCPCNS = " + FNSQLFMT(MCP.MCPCNS.clip());
        GLO.FILTRADO = sql;
        double debit = 0, credit = 0;
        std::int32_t count = 0;
        {
            rt::OpenedHere m(MCH);
            if (!MCH.send_sql(sql)) return statement_failed(sql);
            // Any side other than "DB" is added to the credit.
            while (MCH.next()) {
                (up_module_entries(MCH.TIPO.str()) == "DB" ? debit : credit) += MCH.VALOR;
                ++count;
            }
            rt::clear_error();
        }
        rt::OpenedHere m(MCP);
        // The key and the group are saved first, because the buffer is cleared and the header read
        // again before the update, so that its other columns are written back as stored.
        const std::string group = MCP.GRUPOUS.clip();
        const std::string id = MCP.MCPCNS.clip();
        MCP.clear();
        MCP.COMPANIA = company;
        MCP.MCPCNS = id;
        if (!MCP.get(MCP.MCPLLAVE)) {
            fail("ERROR AL ACTUALIZAR MOVIMIENTO (MCP)");
            return false;
        }
        if (!group.empty()) MCP.GRUPOUS = group;
        // The totals and their control columns get the same figures, so here the two sets agree by
        // construction.
        MCP.NROASIENTOS = MCP.ASIENTOSCTL = count;
        MCP.TOTALDEBITO = MCP.DEBITOSCTL = debit;
        MCP.TOTALCREDITO = MCP.CREDITOSCTL = credit;
        if (!MCP.put()) {
            fail("ERROR AL ACTUALIZAR MOVIMIENTO (MCP)");
            return false;
        }
        return true;
    }

    bool run() {
        // The order is fixed: the structure loads the rows the header's references need, the
        // header gives the identifier that ties the lines to it, and the index list decides what
        // can be merged.
        structure();
        if (!header()) return false;
        if (!index_list()) return false;
        bool merged = false;
        if (!merge(merged)) return false;
        if (!merged && !new_line()) return false;
        PctGroup cleared;
        // MCH's buffer must still hold the line just merged or added, so this comes before
        // totals(), whose query overwrites it.
        if (XOBEQ::CONTROLCUENTAS(1, cleared) != 0) return false;
        return totals();
    }
};

}  // namespace

std::int32_t OASIENTOSCON(std::string_view kind, std::string_view type, std::string_view number,
                          rt::Date date, std::string_view year, std::string_view month,
                          std::int32_t /*unused*/, std::optional<std::string_view> /*unused_text*/,
                          rt::Queue<MchRecord>& result) {
    // Emptied before anything can fail, so that a result of -1 comes with an empty queue. On 0 it
    // holds the line that was written.
    result.free();
    EntryPosting e;
    e.kind = up_module_entries(kind);
    e.type = rt::clip(type);
    e.number = rt::clip(number);
    e.year = rt::clip(year);
    e.month = rt::clip(month);
    e.date = date;
    // The entry itself is not an argument: the caller leaves it in the buffer of the module
    // entries' queue, and it is copied from there before any work starts.
    e.entry = data::module_entries().buffer;
    for (const Kind& k : kKinds) {
        if (e.kind == k.word) e.k = &k;
    }
    // A setting read through LEERVSV, with "0" as its default; only the value 1 turns it on.
    e.detail_by_third =
        rt::to_number(LEERVSV("Mch:Detalle", 0, "Detalle de Contabilización por el Tercero",
                              "Numerica", "0")) == 1;
    // The balances move in the voucher's own period.
    GLO.ANO = e.year;
    // The year and month are shared globals and are not put back at the end, so a caller that
    // needs its own period must save it.
    GLO.MES = e.month;
    rt::Connection& c = rt::thread_connection();
    rt::Transaction unit(c);
    if (!unit.active()) {
        e.fail("ERROR AL CREAR REGISTRO (MCP) " + rt::driver_message());
        return -1;
    }
    // One entry at a time into a voucher: its header is made once, its lines merged in turn.
    const std::string voucher = "MCP " + rt::upper(GLO.CIAUSR.clip()) + " " + e.year + e.month +
                                " " + rt::upper(e.type) + " " + rt::upper(e.number);
    // Taken before the header is looked for. Otherwise two processes could both find none and each
    // make a header for the same voucher.
    if (!c.lock_in_transaction(voucher)) {
        e.fail("ERROR AL CREAR REGISTRO (MCP) " + rt::driver_message());
        return -1;
    }
    // The commit is tried only when run() succeeded. On either failure the header, line, balances
    // and totals are rolled back together.
    if (!e.run() || !unit.commit()) {
        unit.rollback();
        return -1;
    }
    // The queue is filled only after the commit, so the caller does not receive lines that were
    // rolled back.
    for (const MchRecord& line : e.written) {
        result.buffer = line;
        result.add();
    }
    return 0;
}
