// The PDF renderer of reports: the pages the text renderer wrote, drawn from the same placed
// items on the report's paper with cairo, the texts laid out by pango in the report's font.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <pango/pangocairo.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include "runtime/cairo_file.h"
#include "runtime/report.h"
#include "runtime/text.h"

namespace rt {

namespace {

// Thousandths of an inch to points.
double points(long thousandths) {
    return static_cast<double>(thousandths) * 72.0 / 1000.0;
}

// The blanks a text begins with.
std::size_t leading_blanks(const std::string& s) {
    std::size_t n = 0;
    while (n < s.size() && s[n] == ' ') ++n;
    return n;
}

// The characters of a text (UTF-8 sequences count once).
long char_count_report_pdf(const std::string& s) {
    long n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// The first bytes of a file, to tell a PNG from a JPEG whatever its name says.
std::string file_head(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char head[8] = {};
    in.read(head, sizeof head);
    return std::string(head, static_cast<std::size_t>(in.gcount()));
}

// A JPEG as a cairo image (premultiplied ARGB), through gdk-pixbuf; null when it does not
// load.
cairo_surface_t* jpeg_surface(const std::string& file) {
    GError* err = nullptr;
    GdkPixbuf* pix = gdk_pixbuf_new_from_file(file.c_str(), &err);
    if (!pix) {
        if (err) g_error_free(err);
        return nullptr;
    }
    const int w = gdk_pixbuf_get_width(pix), h = gdk_pixbuf_get_height(pix);
    const int channels = gdk_pixbuf_get_n_channels(pix);
    const int stride_in = gdk_pixbuf_get_rowstride(pix);
    const bool alpha = gdk_pixbuf_get_has_alpha(pix);
    const guchar* in = gdk_pixbuf_read_pixels(pix);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        g_object_unref(pix);
        return s;
    }
    cairo_surface_flush(s);
    unsigned char* out = cairo_image_surface_get_data(s);
    const int stride_out = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        const guchar* p = in + static_cast<std::ptrdiff_t>(y) * stride_in;
        auto* q =
            reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * stride_out);
        for (int x = 0; x < w; ++x, p += channels) {
            const unsigned a = alpha ? p[3] : 255u;
            const auto pre = [a](unsigned c) { return (c * a + 127u) / 255u; };
            q[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(s);
    g_object_unref(pix);
    return s;
}

// The logo's image: a PNG through cairo, a JPEG through gdk-pixbuf; null for anything else
// or a file that is not there.
cairo_surface_t* image_surface(const std::string& file) {
    const std::string head = file_head(file);
    cairo_surface_t* s = nullptr;
    if (head.size() >= 8 && std::memcmp(head.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
        s = cairo_image_surface_create_from_png(file.c_str());
    } else if (head.size() >= 3 && std::memcmp(head.data(), "\xFF\xD8\xFF", 3) == 0) {
        s = jpeg_surface(file);
    }
    if (s && cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        s = nullptr;
    }
    return s;
}

// The report's font as pango describes it: the typeface (fontconfig finds its face), the
// size in points, the weight and slant of the style.
PangoFontDescription* font_description(const ReportFont& font) {
    PangoFontDescription* d = pango_font_description_new();
    const std::string family = clip(font.typeface).empty() ? "Arial" : clip(font.typeface);
    pango_font_description_set_family(d, family.c_str());
    pango_font_description_set_size(d, std::max(1, font.size) * PANGO_SCALE);
    const int weight = font.style & 0xFFF;
    if (weight > 0) {
        pango_font_description_set_weight(d,
                                          static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
    }
    if (font.style & 0x1000) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    return d;
}

struct Drawing {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    ~Drawing() {
        if (layout) g_object_unref(layout);
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
};

void draw_image(cairo_t* cr, const PlacedItem& item) {
    cairo_surface_t* img = image_surface(item.text);
    if (!img) return;
    const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
    if (w > 0 && h > 0) {
        // The control's width; the height keeps the image's proportions.
        const double width = item.width > 0 ? points(item.width) : w * 72.0 / 96.0;
        const double scale = width / w;
        cairo_save(cr);
        cairo_translate(cr, points(item.x), points(item.y));
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(img);
}

// A text at its place. The text pages give each character a tenth of an inch; here a text
// that begins with blanks (a number in its picture) ends where its last character would,
// and right- and centre-aligned texts keep to their width.
void draw_text(cairo_t* cr, PangoLayout* layout, const PlacedItem& item, std::string text) {
    std::string shown = text;
    const std::size_t lead = leading_blanks(shown);
    shown = clip(shown.substr(lead));
    if (shown.empty()) return;
    pango_layout_set_text(layout, shown.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    const double width = static_cast<double>(w) / PANGO_SCALE;
    double x = points(item.x);
    const long cells = item.width / 100;
    if (cells > 0 && item.align == Align::Right) {
        x = points(item.x + item.width) - width;
    } else if (cells > 0 && item.align == Align::Center) {
        x = points(item.x) + (points(item.width) - width) / 2;
    } else if (lead > 0) {
        x = points(item.x + char_count_report_pdf(clip(text)) * 100) - width;
    }
    cairo_move_to(cr, x, points(item.y));
    pango_cairo_show_layout(cr, layout);
}

}  // namespace

bool Report::write_pdf(const std::filesystem::path& file, std::string& error) const {
    error.clear();
    const long width = landscape ? paper_height : paper_width;
    const long height = landscape ? paper_width : paper_height;
    // Written to a temporary of its own beside the place; there only when finished whole.
    CairoFile out;
    if (!out.file.open(file.string())) {
        error = out.file.error();
        return false;
    }
    {
        Drawing d;
        d.surface = cairo_pdf_surface_create_for_stream(write_to_cairo_file, &out, points(width),
                                                        points(height));
        if (cairo_surface_status(d.surface) != CAIRO_STATUS_SUCCESS) {
            error = cairo_failure_text(cairo_surface_status(d.surface), out);
        } else {
            cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE, name.c_str());
            d.cr = cairo_create(d.surface);
            d.layout = pango_cairo_create_layout(d.cr);
            // The page's units are points: a font of 8 points is 8 units high, not the
            // 96-dots-an-inch size pango assumes by default (a third larger, so that the
            // amounts of neighbouring columns ran into each other).
            pango_cairo_context_set_resolution(pango_layout_get_context(d.layout), 72.0);
            pango_layout_context_changed(d.layout);
            PangoFontDescription* desc = font_description(font);
            pango_layout_set_font_description(d.layout, desc);
            pango_font_description_free(desc);
            const double red = static_cast<double>(font.colour & 0xFF) / 255.0;
            const double green = static_cast<double>((font.colour >> 8) & 0xFF) / 255.0;
            const double blue = static_cast<double>((font.colour >> 16) & 0xFF) / 255.0;
            const auto count = static_cast<long>(page_items_.size());
            for (long page = 1; page <= count; ++page) {
                for (const PlacedItem& item : page_items_[static_cast<std::size_t>(page - 1)]) {
                    if (item.image) {
                        draw_image(d.cr, item);
                        continue;
                    }
                    std::string text = item.text;
                    const std::size_t at = text.find(kPageCounterText);
                    if (at != std::string::npos) {
                        text.replace(at, kPageCounterText.size(), page_counter_text(page, count));
                    }
                    cairo_set_source_rgb(d.cr, red, green, blue);
                    draw_text(d.cr, d.layout, item, std::move(text));
                }
                cairo_show_page(d.cr);
            }
            // Every byte goes out at the finish: its status says whether all were written.
            cairo_surface_finish(d.surface);
            if (cairo_surface_status(d.surface) != CAIRO_STATUS_SUCCESS || out.write_errno != 0)
                error = cairo_failure_text(cairo_surface_status(d.surface), out);
        }
    }
    if (error.empty() && !out.file.commit()) error = out.file.error();
    return error.empty();
}

}  // namespace rt
