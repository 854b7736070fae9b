// Generic tables, the header of a legacy binary file and the field-type codes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/bram.h"
#include "common/generic/little_endian.h"
#include "common/params_kept.h"
#include "data/tables/plt.h"
#include "data/tables/plx.h"
#include "data/tables/vsv.h"
#include "data/tables/wad.h"
#include "demo/company.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "testkit/testkit.h"

namespace {

class GenericTableTest : public testkit::DbTest {
  protected:
    void SetUp() override {
        testkit::DbTest::SetUp();
        // Table "T1": fields K1 (key), V1, V2 (values), in that order; one row with key 5.
        ASSERT_TRUE(demo::upsert(PLT, PLT.PLTLLAVE, [] { PLT.POLITICA = "T1"; }));
        put_field("T1", 1, "K1", 1);
        put_field("T1", 2, "V1", 0);
        put_field("T1", 3, "v2 ", 0);
        ASSERT_TRUE(demo::upsert(WAD, WAD.WADLLAVE, [] {
            WAD.TABLA = "T1";
            WAD.LLAVE1 = "5";
            WAD.VALOR1 = "primero";
            WAD.VALOR2 = "segundo";
        }));
        // A table defined without fields.
        ASSERT_TRUE(demo::upsert(PLT, PLT.PLTLLAVE, [] { PLT.POLITICA = "VACIA"; }));
        // Named parameters naming the table and the field.
        put_parameter("Tge:Prueba", "T1");
        put_parameter("Tge:PruebaCampo", "V2");
    }
    void put_field(const char* table, int order, const char* name, std::int16_t key) {
        ASSERT_TRUE(demo::upsert(PLX, PLX.PLXLLAVE, [&] {
            PLX.POLITICA = table;
            PLX.CNS = order;
            PLX.NOM_CAMPO = name;
            PLX.LLAVE = key;
        }));
    }
    // The parameter as the system creates it: LEERVSV stores relation and argument "No".
    void put_parameter(const char* id, const char* value) {
        EXPECT_EQ(LEERVSV(id, 0, id, "Alfanumerica", value), value);
    }
    long notices() const { return ui_->count(rt::UiEvent::Notice); }
};

TEST_F(GenericTableTest, ValuesByParameterOrByCodeWithFieldsMatchedWithoutCase) {
    struct Case {
        const char* table;
        const char* key;
        const char* field;
        std::uint8_t table_mode, field_mode;
        const char* expected;
    } cases[] = {
        {"Tge:Prueba", "5", "Tge:PruebaCampo", 0, 0, "segundo"},  // both through parameters
        {"Tge:Prueba", "5", "V1", 0, 0, "primero"},  // a missing field parameter is the name
        {"Tge:Prueba", "5", "k1", 0, 0, "5"},        // the key field is key column 1
        {"T1", "5", "V2", 2, 2, "segundo"},          // codes given directly
        {"Tge:Prueba", "", "", 0, 0, "T1"},          // without a key: the table code
        {"Tge:Prueba", "5", "NO_EXISTE", 0, 0, ""},  // a field the policy lacks
        {"Tge:Prueba", "9", "V2", 0, 0, ""},         // no row for the key
        {"Tge:NoExiste", "5", "V2", 0, 0, ""},       // no parameter, mode 0: no notice
        {"TGE:PRUEBA ", "5", "tge:pruebacampo", 0, 0, "segundo"},  // the keys in other cases
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "/" + c.key + "/" + c.field);
        EXPECT_EQ(VERTGE(c.table, c.key, c.field, c.table_mode, c.field_mode), c.expected);
    }
    EXPECT_EQ(notices(), 0);
    // A parameter looked up is never created.
    EXPECT_EQ(testkit::query_value("SELECT COUNT(*) FROM VSV WHERE IDVARIABLE = 'Tge:NoExiste'"),
              "0");
    // The field's own lookup, by table code and field name.
    EXPECT_EQ(O_TRAEWAD("T1", "5", "", "", "v1 "), "primero");
    EXPECT_EQ(notices(), 0);
}

TEST_F(GenericTableTest, MissingDefinitionsAreToldAndGiveBlank) {
    EXPECT_EQ(VERTGE("Tge:NoExiste", "5", "V2", 1, 0), "");
    EXPECT_EQ(VERTGE("SINPOLITICA", "5", "V2", 2, 2), "");
    EXPECT_EQ(VERTGE("VACIA", "5", "V2", 2, 2), "");
    EXPECT_EQ(VERTGE("T1", "5", "Tge:CampoNoExiste", 2, 1), "");
    EXPECT_EQ(O_TRAEWAD("VACIA", "5", "", "", "V1"), "");
    ASSERT_EQ(ui_->events.size(), 5u);
    EXPECT_EQ(ui_->events[0].text, "La Variable Tge:NoExiste no se encuentra definida");
    EXPECT_EQ(ui_->events[0].caption, "Revise");
    EXPECT_EQ(ui_->events[1].text, "Tabla SINPOLITICA No Creada");
    EXPECT_EQ(ui_->events[1].caption, "Revise Tablas Genericas - Politica");
    EXPECT_EQ(ui_->events[2].text, "Tabla VACIA SIN campos");
    EXPECT_EQ(ui_->events[3].text, "Campo Tge:CampoNoExiste No Definido");
    EXPECT_EQ(ui_->events[4].text, "Tabla VACIA SIN campos");
    EXPECT_EQ(ui_->events[4].caption, "");
}

TEST_F(GenericTableTest, InsideARunTheNamedParametersAreReadOnce) {
    auto rename_field = [&](const char* field) {
        ASSERT_TRUE(db().exec("UPDATE VSV SET DATO = '" + std::string(field) +
                              "' WHERE IDVARIABLE = 'Tge:PruebaCampo'"));
    };
    // Outside a run every call reads the parameters again.
    EXPECT_EQ(VERTGE("Tge:Prueba", "5", "Tge:PruebaCampo"), "segundo");
    rename_field("V1");
    EXPECT_EQ(VERTGE("Tge:Prueba", "5", "Tge:PruebaCampo"), "primero");

    params::KeptParameters run;
    EXPECT_EQ(VERTGE("Tge:Prueba", "5", "Tge:PruebaCampo"), "primero");
    const std::int32_t id = VSV.CNSVSV;
    const long long before = db().statements_sent();
    VSV.clear();
    EXPECT_EQ(VERTGE("Tge:Prueba", "5", "Tge:PruebaCampo"), "primero");
    const long long kept_call = db().statements_sent() - before;
    // The row of the last parameter read is in VSV's buffer as the read left it.
    EXPECT_EQ(VSV.CNSVSV, id);
    EXPECT_EQ(VSV.DATO.clip(), "V1");
    // The run keeps the values it began with.
    rename_field("V2");
    EXPECT_EQ(VERTGE("Tge:Prueba", "5", "Tge:PruebaCampo"), "primero");
    // A parameter missing when first asked for is found once a read adds it.
    EXPECT_EQ(VERTGE("Tge:Nueva", "5", "V2"), "");
    put_parameter("Tge:Nueva", "T1");
    EXPECT_EQ(VERTGE("Tge:Nueva", "5", "V2"), "segundo");
    // Forgotten, the next call reads them again.
    params::forget_kept_parameters();
    const long long forgotten = db().statements_sent();
    EXPECT_EQ(VERTGE("Tge:Prueba", "5", "Tge:PruebaCampo"), "segundo");
    EXPECT_GT(db().statements_sent() - forgotten, kept_call);
    EXPECT_EQ(notices(), 0);
}

TEST_F(GenericTableTest, UnderTheWebHostNoticesBecomeTraceLines) {
    set_web_host(true);
    EXPECT_EQ(VERTGE("SINPOLITICA", "5", "V2", 2, 2), "");
    EXPECT_EQ(notices(), 0);
    const auto lines = trace();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Tabla SINPOLITICA No Creada");
}

TEST_F(GenericTableTest, TheDemoCompanysLabourTable) {
    demo::Summary s;
    ASSERT_TRUE(demo::make_company(s)) << rt::driver_message();
    EXPECT_EQ(VERTGE("LABOR", "EMPQ", "VALOR", 2, 2), "850");
    EXPECT_EQ(VERTGE("LABOR", "CARG", "descripcion", 2, 2), "Cargue por tonelada");
    // Through the parameters the piece-work concept reads.
    EXPECT_EQ(VERTGE("Tge:Labor", "CARG", "Tge:LabValor"), "12500");
}

// A legacy file header written byte by byte: three fields declared.
std::string header_file(const std::string& path, unsigned fields) {
    std::string bytes;
    little_endian::append_unsigned(bytes, 0x5343, 2);  // signature
    little_endian::append_unsigned(bytes, 1, 2);       // attributes
    bytes += char(1);                                  // keys
    little_endian::append_unsigned(bytes, 42, 4);      // records
    little_endian::append_unsigned(bytes, 0, 4);       // deleted
    little_endian::append_unsigned(bytes, fields, 4);  // fields
    bytes.append(95 - bytes.size(), '\0');
    const struct {
        std::uint8_t type;
        const char* name;
        unsigned length;
    } descriptors[] = {{1, "EMP:CNSEMP", 4}, {3, "EMP:NOMBRE", 25}, {8, "EMP:SALARIO", 8}};
    for (unsigned i = 0; i < fields; ++i) {
        const auto& d = descriptors[i % 3];
        std::string one;
        one += static_cast<char>(d.type);
        std::string name(d.name);
        name.resize(16, ' ');
        one += name;
        little_endian::append_unsigned(one, 0, 2);         // offset
        little_endian::append_unsigned(one, d.length, 2);  // length
        one.append(27 - one.size(), '\0');
        bytes += one;
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

TEST_F(GenericTableTest, FileHeaderAndItsFieldDescriptors) {
    const std::string path = dir_.file("EMPLEADO.DAT");
    const std::string bytes = header_file(path, 3);
    EXPECT_EQ(LEERFILEHEADER(path), bytes.substr(0, 95));
    EXPECT_EQ(ui_->count(rt::UiEvent::Notice), 3);
    EXPECT_EQ(ui_->events[1].text,
              "Tipo        : String     |Descripción : EMP:NOMBRE|Longitud    : 25");

    const std::string block = LEERFILEHEADER(path, "F");
    ASSERT_EQ(block.size(), 4050u);
    EXPECT_EQ(block.substr(0, 81), bytes.substr(95, 81));
    EXPECT_EQ(block.substr(81), std::string(4050 - 81, ' '));

    // A file that cannot be read gives a blank header and no notice.
    ui_->events.clear();
    EXPECT_EQ(LEERFILEHEADER(dir_.file("NOEXISTE.DAT")), std::string(95, ' '));
    EXPECT_TRUE(ui_->events.empty());
}

std::string bytes_of(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s += static_cast<char>(b);
    return s;
}

TEST(FieldTypeCodes, TextToBinaryAndBack) {
    struct Case {
        std::uint8_t type;
        const char* code;
        const char* text;
        std::string binary;
    } cases[] = {
        {1, "", "258", bytes_of({2, 1, 0, 0})},
        {1, "", "-1", bytes_of({0xFF, 0xFF, 0xFF, 0xFF})},
        {6, "", "-2", bytes_of({0xFE, 0xFF})},
        {5, "", "200", bytes_of({200})},
        {8, "63", "1.5", bytes_of({0x00, 0x00, 0x15, 0x00})},
        {8, "63", "-1.5", bytes_of({0xF0, 0x00, 0x15, 0x00})},
        {8, "52", "123.45", bytes_of({0x01, 0x23, 0x45})},
        {8, "40", "0", bytes_of({0x00, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.type) + " " + c.code);
        EXPECT_EQ(O_TIPCAMPO(1, c.type, c.code, c.text), c.binary);
        EXPECT_EQ(O_TIPCAMPO(0, c.type, c.code, c.binary), c.text);
    }
    // Only trailing blanks are taken off a binary form: 32 is "2" in the low byte here.
    EXPECT_EQ(O_TIPCAMPO(1, 1, "", "32"), bytes_of({32, 0, 0, 0}));
    EXPECT_EQ(O_TIPCAMPO(1, 1, "", "8224"), bytes_of({32, 32, 0, 0}));  // zeros are kept
    EXPECT_EQ(O_TIPCAMPO(1, 1, "", "538968065"), bytes_of({1, 0}));     // 1, 0, 32, 32
    EXPECT_EQ(O_TIPCAMPO(0, 1, "", ""), "538976288");  // all blanks read as the number
}

TEST(FieldTypeCodes, DatesRealsAndValuesWithoutConversion) {
    const rt::Date d = rt::make_date(3, 15, 2024);
    const std::string text = std::to_string(d.day_number());
    // Day, month, year (two bytes) and four blanks, which the clipping takes off.
    EXPECT_EQ(O_TIPCAMPO(1, 7, "", text), bytes_of({15, 3, 0xE8, 0x07}));
    EXPECT_EQ(O_TIPCAMPO(0, 7, "", bytes_of({15, 3, 0xE8, 0x07})), text);
    const std::string real = O_TIPCAMPO(1, 2, "", "1234.25");
    EXPECT_EQ(real.size(), 8u);
    EXPECT_EQ(O_TIPCAMPO(0, 2, "", real), "1234.25");
    // No conversion: text types, unknown decimal codes; another direction gives nothing.
    EXPECT_EQ(O_TIPCAMPO(1, 3, "", "  hola  "), "  hola");
    EXPECT_EQ(O_TIPCAMPO(0, 4, "", "hola"), "hola");
    EXPECT_EQ(O_TIPCAMPO(1, 8, "53", "1.5"), "1.5");
    EXPECT_EQ(O_TIPCAMPO(0, 8, "53", "1.5"), "1.5");
    EXPECT_EQ(O_TIPCAMPO(2, 1, "", "258"), "");
}

}  // namespace
