/*
 * Reads one worksheet of an .xlsx file back into plain rows, column widths and number formats that
 * tests can compare. read_workbook unpacks four XML parts from the zip and parses them into
 * libxml2 trees. Cells refer to shared strings and styles by position, so those lists are built
 * before the rows are read. A missing part becomes empty text, then a null tree, then no elements,
 * which lets the optional parts go without checks of their own.
 */
#include "testkit/workbook.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cstdlib>
#include <map>
#include <string>

namespace testkit {

namespace {

// Asks for the whole part in one read, as st.size is its unpacked size, and cuts the text to the
// bytes received.
std::string entry(zip_t* z, const char* name) {
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0) return {};
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f) return {};
    std::string out(static_cast<std::size_t>(st.size), '\0');
    const zip_int64_t n = zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    if (n < 0) return {};
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// The caller frees the tree with xmlFreeDoc. XML_PARSE_NONET keeps the parser off the network.
xmlDocPtr parse(const std::string& text) {
    return xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                         XML_PARSE_NONET);
}

std::string name_of(xmlNodePtr n) {
    return n && n->name ? reinterpret_cast<const char*>(n->name) : "";
}

std::string attribute(xmlNodePtr n, const char* name) {
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    if (!v) return {};
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

// Joins the text of the nodes below, so a string split into formatted runs comes out whole.
std::string content(xmlNodePtr n) {
    xmlChar* v = xmlNodeGetContent(n);
    if (!v) return {};
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

// Every element of a name below a node, in document order.
void elements(xmlNodePtr n, const std::string& name, std::vector<xmlNodePtr>& out) {
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (name_of(c) == name) out.push_back(c);
        elements(c, name, out);
    }
}

std::vector<xmlNodePtr> all(xmlDocPtr doc, const std::string& name) {
    std::vector<xmlNodePtr> out;
    // A document begins with the same fields as a node, so the cast lets the search start at its
    // children, the root element included.
    if (doc) elements(reinterpret_cast<xmlNodePtr>(doc), name, out);
    return out;
}

// Letters are base-26 digits from A = 1, and the result counts from 0: "B3" gives 2 - 1 = 1,
// "AA10" gives 26 + 1 - 1 = 26. A reference without letters gives 0, as column A does.
std::size_t column_of(const std::string& ref) {
    std::size_t c = 0;
    for (char ch : ref) {
        if (ch < 'A' || ch > 'Z') break;
        c = c * 26 + static_cast<std::size_t>(ch - 'A' + 1);
    }
    return c == 0 ? 0 : c - 1;
}

}  // namespace

// Cells are written without quoting, and an empty row still gives its line, so line numbers follow
// the sheet's.
std::string Workbook::text() const {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t k = 0; k < row.size(); ++k) out += (k ? "," : "") + row[k].text;
        out += "\n";
    }
    return out;
}

Workbook read_workbook(const std::string& path) {
    Workbook book;
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!z) return book;
    xmlDocPtr workbook = parse(entry(z, "xl/workbook.xml"));
    xmlDocPtr strings = parse(entry(z, "xl/sharedStrings.xml"));
    xmlDocPtr styles = parse(entry(z, "xl/styles.xml"));
    xmlDocPtr sheet = parse(entry(z, "xl/worksheets/sheet1.xml"));
    zip_close(z);
    if (workbook && sheet) {
        book.read = true;
        const auto sheets = all(workbook, "sheet");
        if (!sheets.empty()) book.sheet = attribute(sheets.front(), "name");
        std::vector<std::string> shared;
        for (xmlNodePtr si : all(strings, "si")) shared.push_back(content(si));
        // Each cell style's number format: the built-in ones by number, the others by code.
        std::map<std::string, std::string> codes{{"14", "m/d/yyyy"}};
        for (xmlNodePtr f : all(styles, "numFmt"))
            codes[attribute(f, "numFmtId")] = attribute(f, "formatCode");
        // Every xf adds an entry, even one whose format has no known code: skipping it would shift
        // the formats of the styles after it.
        std::vector<std::string> cell_formats;
        for (xmlNodePtr xfs : all(styles, "cellXfs")) {
            for (xmlNodePtr xf = xfs->children; xf; xf = xf->next) {
                if (name_of(xf) != "xf") continue;
                const auto code = codes.find(attribute(xf, "numFmtId"));
                cell_formats.push_back(code == codes.end() ? "" : code->second);
            }
        }
        for (xmlNodePtr col : all(sheet, "col")) {
            const std::size_t from =
                static_cast<std::size_t>(std::atoi(attribute(col, "min").c_str()));
            const std::size_t to =
                static_cast<std::size_t>(std::atoi(attribute(col, "max").c_str()));
            // Both ends count from 1 and are included: min 2, max 3 sets widths[1] and widths[2].
            // A missing min reads as 0 and sets nothing.
            for (std::size_t c = from; c >= 1 && c <= to; ++c) {
                if (book.widths.size() < c) book.widths.resize(c, 0);
                book.widths[c - 1] = std::atof(attribute(col, "width").c_str());
            }
        }
        for (xmlNodePtr row : all(sheet, "row")) {
            const std::size_t r = static_cast<std::size_t>(std::atoi(attribute(row, "r").c_str()));
            if (r == 0) continue;
            // Rows the sheet leaves out become empty ones: a first row with r = 3 leaves rows[0]
            // and rows[1] empty.
            if (book.rows.size() < r) book.rows.resize(r);
            for (xmlNodePtr c = row->children; c; c = c->next) {
                if (name_of(c) != "c") continue;
                WorkbookCell cell;
                const std::string type = attribute(c, "t");
                std::string value;
                for (xmlNodePtr v = c->children; v; v = v->next)
                    if (name_of(v) == "v" || name_of(v) == "is") value = content(v);
                if (type == "s") {
                    const std::size_t i = static_cast<std::size_t>(std::atoi(value.c_str()));
                    cell.text = i < shared.size() ? shared[i] : "";
                } else if (type == "inlineStr" || type == "str") {
                    cell.text = value;
                } else {
                    // Any other type, or none, keeps its raw value, so a date stored as a number
                    // shows as one only through its format.
                    cell.kind = 'n';
                    cell.text = value;
                }
                const std::string style = attribute(c, "s");
                if (!style.empty()) {
                    const std::size_t i = static_cast<std::size_t>(std::atoi(style.c_str()));
                    if (i < cell_formats.size()) cell.format = cell_formats[i];
                }
                auto& cells = book.rows[r - 1];
                const std::size_t at = column_of(attribute(c, "r"));
                if (cells.size() <= at) cells.resize(at + 1);
                cells[at] = cell;
            }
        }
    }
    // The book holds copies of the text, so the trees can go. This stands outside the check above
    // to free them also when a required part is missing.
    for (xmlDocPtr d : {workbook, strings, styles, sheet})
        if (d) xmlFreeDoc(d);
    return book;
}

}  // namespace testkit
