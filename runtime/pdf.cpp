#include "runtime/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <utility>

#include "runtime/cairo_file.h"

namespace rt {

namespace {

// Letter paper in points, its margins, and the font's line height.
constexpr double kWidth = 612.0, kHeight = 792.0, kMargin = 48.0, kLine = 11.5;
constexpr const char* kFont = "DejaVu Sans Mono 8.5";

}  // namespace

struct PdfDocument::Surface {
    CairoFile out;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    ~Surface() {
        if (layout) g_object_unref(layout);
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
};

int PdfDocument::lines_per_page() {
    return static_cast<int>((kHeight - 2 * kMargin) / kLine);
}

PdfDocument::PdfDocument(std::string path)
    : path_(std::move(path)), surface_(std::make_unique<Surface>()) {
    // Written to a temporary of its own beside the place; there only when finished whole.
    if (!surface_->out.file.open(path_)) {
        error_ = surface_->out.file.error();
        return;
    }
    surface_->surface =
        cairo_pdf_surface_create_for_stream(write_to_cairo_file, &surface_->out, kWidth, kHeight);
    if (cairo_surface_status(surface_->surface) != CAIRO_STATUS_SUCCESS) {
        error_ = cairo_failure_text(cairo_surface_status(surface_->surface), surface_->out);
        return;
    }
    surface_->cr = cairo_create(surface_->surface);
    surface_->layout = pango_cairo_create_layout(surface_->cr);
    PangoFontDescription* font = pango_font_description_from_string(kFont);
    pango_layout_set_font_description(surface_->layout, font);
    pango_font_description_free(font);
}

// A document never finished leaves no file behind: its temporary goes with the surface.
PdfDocument::~PdfDocument() = default;

void PdfDocument::page(const std::vector<std::string>& lines) {
    page(lines, {});
}

void PdfDocument::page(const std::vector<std::string>& lines,
                       const std::vector<std::string>& code) {
    if (!error_.empty() || !surface_ || !surface_->cr) return;
    if (!code.empty()) {
        // Some 4 cm wide, its modules squares, at the bottom right within the margin.
        cairo_t* cr = surface_->cr;
        const double side = 113.0 / static_cast<double>(code.size());
        const double left = kWidth - kMargin - side * static_cast<double>(code[0].size());
        const double top = kHeight - kMargin - side * static_cast<double>(code.size());
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (std::size_t y = 0; y < code.size(); ++y)
            for (std::size_t x = 0; x < code[y].size(); ++x)
                if (code[y][x] == '1')
                    cairo_rectangle(cr, left + static_cast<double>(x) * side,
                                    top + static_cast<double>(y) * side, side, side);
        cairo_fill(cr);
    }
    const int per_page = lines_per_page();
    std::size_t at = 0;
    do {
        cairo_t* cr = surface_->cr;
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int row = 0; row < per_page && at < lines.size(); ++row, ++at) {
            cairo_move_to(cr, kMargin, kMargin + row * kLine);
            pango_layout_set_text(surface_->layout, lines[at].c_str(), -1);
            pango_cairo_show_layout(cr, surface_->layout);
        }
        cairo_show_page(cr);
        ++pages_;
    } while (at < lines.size());
}

bool PdfDocument::finish() {
    if (!surface_ || !surface_->surface) {
        if (error_.empty()) error_ = "el documento ya se escribió";
        return false;
    }
    if (error_.empty()) {
        // Every byte goes out at the finish: its status says whether all of them were written.
        cairo_surface_finish(surface_->surface);
        const cairo_status_t status = cairo_surface_status(surface_->surface);
        if (status != CAIRO_STATUS_SUCCESS || surface_->out.write_errno != 0)
            error_ = cairo_failure_text(status, surface_->out);
    }
    if (error_.empty() && !surface_->out.file.commit()) error_ = surface_->out.file.error();
    surface_.reset();
    return error_.empty();
}

}  // namespace rt
