/*
 * Encodes samples into an Ogg Vorbis byte string held in memory. Audio enters libvorbis in small
 * chunks; after each chunk DrainEncoder turns finished blocks into packets, packets into Ogg pages
 * and pages into output bytes. The order matters: three header packets first, then audio, then a
 * zero-length write that ends the stream, and a last flush.
 */
#include "tools/writers/ogg_writer.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

namespace Writers
{

namespace
{
constexpr int kChunkFrames = 1024;

void AppendPage(const ogg_page& page, std::string& out)
{
    // The page points into memory owned by the stream, so both parts are copied before the stream
    // is used again.
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

// Hands every finished block to the stream and every full page to the output.
void DrainEncoder(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::string& out)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1)
    {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet))
        {
            ogg_stream_packetin(&stream, &packet);
            // Returns zero until enough packets have gathered for a page; the rest wait in the
            // stream for a later call.
            while (ogg_stream_pageout(&stream, &page) != 0)
                AppendPage(page, out);
        }
    }
}
} // namespace

std::string EncodeOggVorbis(const std::vector<int16_t>& samples, int sampleRate, int serial, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0)
    {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The headers end their own page, so audio starts on a fresh one as players expect.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);

    // 2500 samples go in as 1024, 1024 and 452. Empty input skips the loop and still gets headers
    // and an ending.
    for (size_t at = 0; at < samples.size(); at += kChunkFrames)
    {
        const size_t count = std::min<size_t>(kChunkFrames, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(count));
        // -32768 becomes exactly -1.0, and 32767 lands just below 1.0.
        for (size_t i = 0; i < count; ++i)
            buffer[0][i] = float(samples[at + i]) / 32768.0f;
        vorbis_analysis_wrote(&dsp, int(count));
        DrainEncoder(dsp, block, stream, out);
    }
    // A count of zero marks the end of input, which lets the encoder release the blocks it was
    // holding back.
    vorbis_analysis_wrote(&dsp, 0);
    DrainEncoder(dsp, block, stream, out);
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);

    // Torn down in reverse order of setup, because the encoder state refers to info until it is
    // cleared.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace Writers
