// Huffman blocks as a VMB file holds them: the input as a coded block,
// expanded into the record buffer; and the input as a record, compressed and
// expanded again, which must give back every byte.

#include "common/huffman.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::CHuffman expander(0);
    expander.ExpandDataBuffer(data, size);
    if (expander.ExpandedLength() > expander.MaxDataLimit()) std::abort();

    if (size == 0 || size > velmora::kHuffmanMaxRecordLength) return 0;
    velmora::CHuffman compressor(1);
    if (!compressor.CompressDataBuffer(data, size)) return 0;
    velmora::CHuffman again(0);
    const bool expanded = again.ExpandDataBuffer(compressor.CodedData(), compressor.CodedLength());
    if (!expanded || !again.EndOfStreamSeen() || again.ExpandedLength() != size ||
        std::memcmp(again.ExpandedData(), data, size) != 0) {
        std::fprintf(stderr, "record of %zu bytes does not survive compression (%zu coded, %zu back)\n", size,
                     compressor.CodedLength(), again.ExpandedLength());
        std::abort();
    }
    return 0;
}
