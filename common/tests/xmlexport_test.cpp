// The XML export of employee data: the files written, checked against the schema written
// beside them.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "common/bram.h"
#include "data/tables/cco.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "demo/company.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/company.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;

// The fields of the one "Empleado" row of a document that its schema validates.
std::map<std::string, std::string> read_valid_export(const std::string& xml, std::string& error) {
    std::map<std::string, std::string> out;
    // The schema path is the document's path with its last four characters, ".XML", exchanged for
    // ".xsd", so a path shorter than that must not be passed.
    std::string xsd = xml.substr(0, xml.size() - 4) + ".xsd";
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(xsd.c_str());
    xmlSchemaPtr schema = pc ? xmlSchemaParse(pc) : nullptr;
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it reads the
    // document.
    xmlDocPtr doc = xmlReadFile(xml.c_str(), nullptr, XML_PARSE_NONET);
    if (!schema || !doc) {
        // The message is written only on failure and never reset here, so a caller that reuses its
        // string must check it after each read.
        error = "no se pudo leer el documento o su esquema";
    } else {
        xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
        // libxml2 returns 0 only for a valid document; a positive code means a schema violation
        // and -1 an internal error. The fields are still read after either, so the caller gets the
        // values along with the message.
        if (xmlSchemaValidateDoc(vc, doc) != 0) error = "el documento no cumple su esquema";
        xmlSchemaFreeValidCtxt(vc);
        xmlNodePtr root = xmlDocGetRootElement(doc);
        if (root && std::string(reinterpret_cast<const char*>(root->name)) == "Registro") {
            for (xmlNodePtr row = root->children; row; row = row->next) {
                // The blanks and line breaks between elements are text nodes of their own and are
                // passed over, here and among the fields.
                if (row->type != XML_ELEMENT_NODE) continue;
                for (xmlNodePtr f = row->children; f; f = f->next) {
                    if (f->type != XML_ELEMENT_NODE) continue;
                    xmlChar* text = xmlNodeGetContent(f);
                    // Fields are kept by name alone, so a second row would overwrite the values of
                    // the first.
                    out[reinterpret_cast<const char*>(f->name)] =
                        text ? reinterpret_cast<const char*>(text) : "";
                    // xmlNodeGetContent hands over a newly allocated copy, which the caller must
                    // release.
                    xmlFree(text);
                }
            }
        }
    }
    if (doc) xmlFreeDoc(doc);
    if (schema) xmlSchemaFree(schema);
    if (pc) xmlSchemaFreeParserCtxt(pc);
    return out;
}

class XmlExportTest : public testkit::DbTest {
  protected:
    bool starts_from_demo_company() const override { return true; }
    void SetUp() override {
        testkit::DbTest::SetUp();
        demo::Summary s;
        ASSERT_TRUE(testkit::use_demo_company(s)) << rt::driver_message();
        folder_ = dir_.file("xml");
        fs::create_directories(folder_);
        set_xml_export_folder(folder_);
        // E001 gets this cost centre, whose description, not its code, is what the export is
        // expected to show.
        ASSERT_TRUE(demo::upsert(CCO, CCO.CCOLLAVE, [] {
            CCO.CCOSTO = "100";
            CCO.DESCRIPCION = "Administración";
        }));
        ASSERT_TRUE(EMP.open());
        // E003's cost centre is one CCO does not have.
        for (const auto& [code, centre] : {std::pair{"E001", "100"}, std::pair{"E003", "300"}}) {
            // EMP is one shared buffer, so it is cleared before each key is set; get then loads
            // the whole row, and put stores it with only the cost centre changed.
            EMP.clear();
            EMP.EMPLEADO = code;
            ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
            EMP.CCOSTO = centre;
            ASSERT_TRUE(EMP.put());
        }
        EMP.close();
        // The stored values, 1 and 0, are the reverse of what an event 1 export gives (0 and 1),
        // so a test can tell whether the variables were read.
        for (const char* v : {"BTBENEFICIOVENTAS", "btrequiereReghuella"}) {
            ASSERT_TRUE(demo::upsert(EMV, EMV.EMVLLAVE, [&] {
                EMV.EMPLEADO = "E001";
                EMV.VARIABLE_ = v;
                EMV.DATO = std::string(v) == "BTBENEFICIOVENTAS" ? "1" : "0";
            }));
        }
    }
    void TearDown() override {
        // The export folder is set through a free function and not held by the fixture, so it is
        // reset here before the base class finishes.
        set_xml_export_folder("");
        testkit::DbTest::TearDown();
    }
    // Rebuilds the name expected of the export, as in "E001 _<date> _2.XML". The date is today's
    // at the time of the call, so the export and the lookup must fall on the same day.
    std::string file_for(const std::string& code, int event) const {
        return folder_ + "/" + code + " _" + rt::format_date(rt::today(), "@D12") + " _" +
               std::to_string(event) + ".XML";
    }
    std::string folder_;
};

TEST_F(XmlExportTest, TwoEmployeesExportedAndValidAgainstTheirSchema) {
    // With 1 as the last argument the employee is looked up by the code given; with 0, as in later
    // tests, the row already in EMP is exported.
    FN_DAT_EMP_XML("E001", 2, 1);
    FN_DAT_EMP_XML("E003", 1, 1);
    EXPECT_EQ(ui_->events.size(), 0u);

    std::string error;
    auto ana = read_valid_export(file_for("E001", 2), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ana["cod_empleado"], "E001");
    EXPECT_EQ(ana["nombre"], "Ana");
    EXPECT_EQ(ana["apellido"], "Gómez");  // accents intact in UTF-8
    EXPECT_EQ(ana["f_nace"], "03-07");    // born 7 March 1980
    EXPECT_EQ(ana["f_antiguedad"], "01/02/2022");
    EXPECT_EQ(ana["ccosto"], "Administración");
    EXPECT_EQ(ana["oficio"], "Auxiliar administrativa");
    EXPECT_EQ(ana["dctoventas"], "1");  // event 2 reads the employee variables
    EXPECT_EQ(ana["verhuella"], "0");
    EXPECT_EQ(ana["accion"], "2");
    // Looking up a missing name in the map adds it as an empty text, which would fail the checks
    // above since each expects a value; the count then catches any field beyond those expected.
    EXPECT_EQ(ana.size(), 15u);

    auto carla = read_valid_export(file_for("E003", 1), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(carla["apellido"], "Pérez");
    EXPECT_EQ(carla["ccosto"], "");  // no cost centre in CCO
    EXPECT_EQ(carla["dctoventas"], "0");
    EXPECT_EQ(carla["verhuella"], "1");

    // The same employee and event on the same day writes the same file again.
    FN_DAT_EMP_XML("E001", 2, 1);
    // Only ".XML" files are counted because each schema lies in the same folder. Three exports
    // under two different names leave two.
    long files = 0;
    for (const auto& e : fs::directory_iterator(folder_)) files += e.path().extension() == ".XML";
    EXPECT_EQ(files, 2);
}

TEST_F(XmlExportTest, TheEmployeeInTheBufferAndEventsOtherThanTwo) {
    ASSERT_TRUE(EMP.open());
    EMP.clear();
    EMP.EMPLEADO = "E001";
    ASSERT_TRUE(EMP.get(EMP.EMPLLAVE));
    EMP.NOMBRE = "Anita";  // not stored: the buffer is what is exported
    FN_DAT_EMP_XML("E001", 1, 0);
    EMP.close();
    std::string error;
    auto ana = read_valid_export(file_for("E001", 1), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ana["nombre"], "Anita");
    // E001 has 1 and 0 stored for these two variables, yet event 1 gives 0 and 1: only event 2
    // takes the stored values.
    EXPECT_EQ(ana["dctoventas"], "0");
    EXPECT_EQ(ana["verhuella"], "1");
}

TEST_F(XmlExportTest, HostileCodesAndMissingEmployeesWriteNothing) {
    // An employee code that an import supplied with a path in it.
    ASSERT_TRUE(EMP.open());
    for (const char* code : {"../../evil", "a/b", "..", "x\\y", "c:d"}) {
        SCOPED_TRACE(code);
        EMP.clear();
        // No such employee is stored; the code and name are put straight into the buffer, and the
        // 0 below exports it without a lookup.
        EMP.EMPLEADO = code;
        EMP.NOMBRE = "Intruso";
        // Cleared for each code, so that the single event checked below belongs to this one.
        ui_->events.clear();
        FN_DAT_EMP_XML(code, 1, 0);
        ASSERT_EQ(ui_->events.size(), 1u);
        EXPECT_EQ(ui_->events[0].text, "Ocurrio Un Error al Exportar XML|45");
        EXPECT_EQ(ui_->events[0].caption, "Error!");
    }
    EMP.close();
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_FALSE(
        fs::exists(dir_.file("evil _" + rt::format_date(rt::today(), "@D12") + " _1.XML")));
    auto lines = trace();
    ASSERT_FALSE(lines.empty());
    // The last line traced comes from the last code of the list, so this text must change if the
    // list's order does.
    EXPECT_EQ(lines.back(),
              " FN_EXP_XML EL CODIGO DE EMPLEADO NO SIRVE COMO NOMBRE DE ARCHIVO: c:d");

    // An employee that is not found exports nothing and says nothing.
    ui_->events.clear();
    FN_DAT_EMP_XML("E999", 1, 1);
    EXPECT_TRUE(ui_->events.empty());
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(XmlExportTest, WithoutAFolderNothingIsWritten) {
    // Undoes the folder set in SetUp; folder_ still names that directory, which is how the test
    // can check that it stayed empty.
    set_xml_export_folder("");
    EmployeeXmlRecord r;
    r.COD_EMPLEADO = "E001";
    // The lower call reports the lack of a folder through its result, while the call by employee
    // below shows the user no message, unlike a refused code.
    EXPECT_EQ(FN_EXP_XML(r), "1");  // no WEP.INI in the test's folder
    FN_DAT_EMP_XML("E001", 1, 1);
    EXPECT_TRUE(ui_->events.empty());
    EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
