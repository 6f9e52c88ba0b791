/*
 * Turns pictures of palette indices into PNG files and back, and lays square bitmaps out as a grid
 * or cuts a grid up again. On the way out, grid() or draw() fills a picture, and write_png() has
 * encode_png() make the bytes before it writes them. On the way in, read_png() has decode() unpack
 * the file through libpng, then matches each pixel to an index of the game palette, and cells()
 * cuts the result into bitmaps. Both ways need the same palette8, which eight_bit() makes from the
 * palette's DAC values. A step that fails returns false with the reason in `problem`.
 */
#include "tools/mod/pictures.h"

#include "session/base/lines.h"
#include "session/draw/png.h"
#include "tools/datafiles/safe_files.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace mod {

using namespace vorn::format;

namespace {

// libpng reports its errors here; the message is kept for the caller.
void on_error(png_structp png, png_const_charp message)
{
    // This is the `problem` string that decode() gave to png_create_read_struct.
    auto *problem = static_cast<std::string *>(png_get_error_ptr(png));
    if (problem)
        *problem = message;
    // libpng requires that an error handler never return; the jump lands at the setjmp in
    // decode().
    png_longjmp(png, 1);
}
// Warnings do not stop the reading; without this handler libpng would print them to stderr.
void on_warning(png_structp, png_const_charp) {}

std::string hex_colour(const unsigned char *rgb)
{
    // Room for the seven letters and the closing zero: 255, 0, 16 gives #ff0010.
    char s[8];
    (void)std::snprintf(s, sizeof s, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);   // seven letters, always
    return s;
}

// What libpng hands over: either palette indices with the file's palette
// and its alpha, or 8-bit red, green, blue and alpha for every pixel.
struct decoded {
    int w = 0, h = 0;
    bool indexed = false;
    std::vector<unsigned char> data;   // 1 or 4 bytes a pixel
    unsigned char plte[256][4] = {};   // the file's palette, with alpha
    // How many entries the file really has; read_png() refuses a pixel index at or above it.
    int plte_size = 0;
};

// Reads one PNG from `f`, which stays the caller's to close. Each way out after the reader is made
// destroys it, the error jump included.
bool decode(std::FILE *f, decoded &out, std::string &problem)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &problem, on_error, on_warning);
    if (!png) {
        problem = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Rows point into out.data, which is sized before any row is read.
    std::vector<png_bytep> rows;
    // libpng tells its errors by a long jump back to here, and only so.
    if (!info || setjmp(png_jmpbuf(png))) {   // NOLINT(cert-err52-cpp)
        // `info` is null here if it could not be made, and then setjmp was never reached. In that
        // case no handler has left a message, so the general one below is used.
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (problem.empty())
            problem = "not a PNG picture";
        return false;
    }
    png_init_io(png, f);
    // The tallest sheet is a column of 160 bitmaps, 3200 pixels.
    png_set_user_limits(png, 4096, 4096);
    // The size limits set above are checked as the header is read, so too large a picture fails
    // here, before memory is taken for its pixels.
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    out.w = static_cast<int>(w);
    out.h = static_cast<int>(h);
    out.indexed = type == PNG_COLOR_TYPE_PALETTE;
    if (out.indexed) {
        png_colorp colours = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &colours, &n);
        out.plte_size = n;
        for (int i = 0; i < n && i < 256; i++) {
            out.plte[i][0] = colours[i].red;
            out.plte[i][1] = colours[i].green;
            out.plte[i][2] = colours[i].blue;
            out.plte[i][3] = 255;
        }
        png_bytep alpha = nullptr;
        int na = 0;
        // The alpha list may be shorter than the palette, and entries past its end stay opaque:
        // with 16 colours and one alpha value, entries 1 to 15 keep 255.
        if (png_get_valid(png, info, PNG_INFO_tRNS) && png_get_tRNS(png, info, &alpha, &na, nullptr))
            for (int i = 0; i < na && i < n && i < 256; i++)
                out.plte[i][3] = alpha[i];
        // Indices of 1, 2 or 4 bits are spread to a byte each, as the row length check below
        // expects.
        if (depth < 8)
            png_set_packing(png);
    } else {
        // Everything else as 8-bit red, green, blue, alpha.
        png_set_expand(png);
        if (depth == 16)
            png_set_scale_16(png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        // Pictures without alpha get 255, opaque, so that read_png() finds four bytes for every
        // pixel.
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row length is known only after png_read_update_info has taken in the conversions above.
    // A row 40 pixels wide must be 40 bytes for indices or 160 for colours, since read_png() finds
    // pixels by that rule.
    size_t stride = png_get_rowbytes(png, info);
    if (stride != static_cast<size_t>(w) * (out.indexed ? 1 : 4)) {
        png_destroy_read_struct(&png, &info, nullptr);
        problem = "a kind of PNG that cannot be read";
        return false;
    }
    out.data.assign(stride * h, 0);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; y++)
        rows[y] = out.data.data() + y * stride;
    png_read_image(png, rows.data());
    // Reads on to the end of the file, so one cut short after its pixels is refused too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}

// Puts the bitmap's top left corner at x, y. With `masked`, index 0 is see-through and leaves the
// pixel already there.
void picture::draw(const disk_bitmap &b, int x, int y, bool masked)
{
    for (int j = 0; j < BITMAP_SIDE; j++)
        for (int i = 0; i < BITMAP_SIDE; i++) {
            unsigned char c = b[static_cast<size_t>(j) * BITMAP_SIDE + i];
            if (!masked || c)
                at(x + i, y + j) = c;
        }
}

// The DAC values lie in one row, three to a colour, so green of colour 5 is value 5 * 3 + 1 = 16.
// Bits above DAC_MAX are dropped before scaling.
palette8 eight_bit(const datafiles::palette &dac)
{
    palette8 p;
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++)
            p.rgb[i][c] = static_cast<unsigned char>(dac_to_8bit(dac[static_cast<size_t>(i) * 3 + c] & DAC_MAX));
    return p;
}

bool encode_png(const picture &pic, const palette8 &colours, bool see_through_zero, datafiles::bytes &out,
                std::string &problem)
{
    std::array<std::uint32_t, 256> palette = session::png_palette(&colours.rgb[0][0]);
    // `p` only points at the local palette and at `pic`, so it must not outlive this call.
    session::png_picture p{pic.w, pic.h, session::png_pixels::indexed, palette.data(), see_through_zero, [&](int y) {
                               return pic.pixels.data() + static_cast<size_t>(y) * pic.w;
                           }};
    std::string bytes;
    if (!session::png_bytes(p, bytes, problem))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool write_png(const std::string &path, const picture &pic, const palette8 &colours, bool see_through_zero,
               std::string &problem)
{
    datafiles::bytes out;
    // Encoding comes first, so a picture that cannot be encoded never touches the file at `path`.
    return encode_png(pic, colours, see_through_zero, out, problem) && datafiles::write_file_safely(path, out, problem);
}

// Fully transparent pixels become index 0 whatever their colour, partly transparent ones are
// refused, and opaque ones must have a colour of the palette exactly.
bool read_png(const std::string &path, const palette8 &colours, bool masked, picture &pic, std::string &problem)
{
    session::read_file f(datafiles::open_regular(path, problem));
    if (!f)
        return false;
    decoded d;
    if (!decode(f.get(), d, problem))
        return false;

    // The first index of each colour, and the first but 0.
    auto find = [&](const unsigned char *rgb) {
        int first = -1;
        for (int i = 0; i < 256; i++)
            if (std::memcmp(colours.rgb[i], rgb, 3) == 0) {
                if (first < 0)
                    first = i;
                // With `masked`, index 0 would turn an opaque pixel see-through, so a later twin
                // is preferred: black at 0 and 7 gives 7, but 0 without `masked`. If only 0
                // matches, the loop runs out and `first` gives 0.
                if (!masked || i > 0)
                    return i;
            }
        return first;
    };
    pic = picture(d.w, d.h);
    for (int y = 0; y < d.h; y++)
        for (int x = 0; x < d.w; x++) {
            size_t at = static_cast<size_t>(y) * d.w + x;
            const unsigned char *rgba;
            int index = -1;
            if (d.indexed) {
                index = d.data[at];
                if (index >= d.plte_size) {
                    problem = "pixel " + std::to_string(x) + "," + std::to_string(y) + " has colour " +
                              std::to_string(index) + ", which the file's palette does not hold";
                    return false;
                }
                rgba = d.plte[index];
            } else {
                rgba = &d.data[at * 4];
            }
            if (rgba[3] == 0) {
                pic.pixels[at] = 0;
                continue;
            }
            if (rgba[3] != 255) {
                problem = "pixel " + std::to_string(x) + "," + std::to_string(y) + " is partly transparent (alpha " +
                          std::to_string(rgba[3]) + ")";
                return false;
            }
            // An index whose colour agrees with the game palette is kept, so twin colours stay
            // apart. Only a reordered palette or a full-colour picture, where the index is still
            // -1, needs the search.
            if (index < 0 || std::memcmp(colours.rgb[index], rgba, 3) != 0)
                index = find(rgba);
            if (index < 0) {
                problem = "pixel " + std::to_string(x) + "," + std::to_string(y) + " has colour " + hex_colour(rgba) +
                          ", which is not in glorm.pal";
                return false;
            }
            pic.pixels[at] = static_cast<unsigned char>(index);
        }
    return true;
}

// The largest column count up to `most_columns` that leaves no cell empty, as cells() would return
// empty ones as extra bitmaps. For 30 bitmaps and at most 8 columns, 8 and 7 leave a remainder and
// 6 fits; 13 bitmaps get one column.
int grid_columns(int count, int most_columns)
{
    for (int c = most_columns; c > 1; c--)
        if (count % c == 0)
            return c;
    return 1;
}

picture grid(const std::vector<disk_bitmap> &bitmaps, int columns)
{
    int n = static_cast<int>(bitmaps.size());
    // Rounds up, so 7 bitmaps in 3 columns take 3 rows; `columns` must not be 0.
    int rows = (n + columns - 1) / columns;
    picture pic(columns * BITMAP_SIDE, rows * BITMAP_SIDE);
    for (int i = 0; i < n; i++)
        pic.draw(bitmaps[static_cast<size_t>(i)], i % columns * BITMAP_SIDE, i / columns * BITMAP_SIDE, false);
    return pic;
}

// Undoes grid(), taking cells from left to right, then down. The reason starts with "is", ready
// for a caller to put the picture's name before it.
bool cells(const picture &pic, std::vector<disk_bitmap> &bitmaps, std::string &problem)
{
    if (pic.w <= 0 || pic.h <= 0 || pic.w % BITMAP_SIDE || pic.h % BITMAP_SIDE) {
        problem =
            "is " + std::to_string(pic.w) + " x " + std::to_string(pic.h) + " pixels, not a grid of 20 x 20 pictures";
        return false;
    }
    int columns = pic.w / BITMAP_SIDE, rows = pic.h / BITMAP_SIDE;
    // One bitmap per cell, blank ones included: with a side of 20, a picture of 60 x 40 gives 3 *
    // 2 = 6.
    bitmaps.assign(static_cast<size_t>(columns) * rows, disk_bitmap{});
    for (int i = 0; i < columns * rows; i++)
        for (int y = 0; y < BITMAP_SIDE; y++)
            for (int x = 0; x < BITMAP_SIDE; x++)
                bitmaps[static_cast<size_t>(i)][static_cast<size_t>(y) * BITMAP_SIDE + x] =
                    pic.at(i % columns * BITMAP_SIDE + x, i / columns * BITMAP_SIDE + y);
    return true;
}

}
