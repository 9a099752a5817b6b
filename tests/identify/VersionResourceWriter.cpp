/*
 * Builds a version resource in memory and writes it into an executable, so a test can give a file
 * a chosen company name. Serialize lays out each node recursively and fills its header once its
 * length is known. CompanyNameResource assembles the tree with a stated length that may disagree
 * with the real text, and WriteVersionResource stores the result in an existing file.
 */
#include "VersionResourceWriter.h"

#include <stdexcept>
#include <vector>

namespace appatlas {

namespace {

// One node of a version resource: header, key, value, children, each part
// starting on a 32-bit boundary.
struct Node {
    std::wstring Key;
    WORD Type;  // 1: text, 0: binary
    std::string Value;
    // Kept apart from Value so a test can state a length that disagrees with the bytes.
    WORD ValueLength;  // as stated: characters for text, bytes for binary
    std::vector<Node> Children;
};

void Align(std::string& bytes)
{
    while (bytes.size() % 4 != 0) bytes.push_back('\0');
}

void PutWord(std::string& bytes, WORD word)
{
    // Low byte first, the little-endian order the resource format uses.
    bytes.push_back(char(word & 0xFF));
    bytes.push_back(char(word >> 8));
}

std::string Serialize(const Node& node)
{
    // Six zero bytes hold the header's place until the total length is known.
    std::string bytes(6, '\0');
    for (wchar_t c : node.Key) PutWord(bytes, WORD(c));
    PutWord(bytes, 0);
    Align(bytes);
    bytes += node.Value;
    for (const Node& child : node.Children) {
        Align(bytes);
        bytes += Serialize(child);
    }
    std::string header;
    // The length counts header, key, value and children but no padding after the last child: key
    // "A" with no value gives 6+2+2=10, padded to 12.
    PutWord(header, WORD(bytes.size()));
    PutWord(header, node.ValueLength);
    PutWord(header, node.Type);
    bytes.replace(0, 6, header);
    return bytes;
}

std::string Wide(const std::wstring& text)
{
    std::string bytes;
    // No terminator is added; a caller that wants one puts it in the text, as ProductName's
    // "Next\0" does.
    for (wchar_t c : text) PutWord(bytes, WORD(c));
    return bytes;
}

Node Text(const std::wstring& key, const std::wstring& value, WORD statedLength)
{
    return Node{key, 1, Wide(value), statedLength, {}};
}

}  // namespace

std::string CompanyNameResource(WORD language, WORD codePage, const std::wstring& value, WORD statedLength)
{
    VS_FIXEDFILEINFO fixed = {};
    fixed.dwSignature = 0xFEEF04BD;
    fixed.dwStrucVersion = 0x00010000;
    fixed.dwFileVersionMS = 0x00010000;

    wchar_t table[16];
    // Language then code page, four hex digits each: 0x0409 and 1200 give "040904b0".
    swprintf(table, 16, L"%04x%04x", language, codePage);
    std::string translation;
    PutWord(translation, language);
    PutWord(translation, codePage);

    const Node root{
        L"VS_VERSION_INFO",
        0,
        std::string(reinterpret_cast<const char*>(&fixed), sizeof fixed),
        WORD(sizeof fixed),
        {Node{L"StringFileInfo",
              1,
              "",
              0,
              {Node{table,
                    1,
                    "",
                    0,
                    {Text(L"CompanyName", value, statedLength), Text(L"ProductName", std::wstring(L"Next\0", 5), 5)}}}},
         Node{L"VarFileInfo", 1, "", 0, {Node{L"Translation", 0, translation, 4, {}}}}}};
    return Serialize(root);
}

void WriteVersionResource(const std::wstring& path, const std::string& resource)
{
    HANDLE update = BeginUpdateResourceW(path.c_str(), FALSE);
    if (update == nullptr) throw std::runtime_error("cannot open an executable for resource update");
    std::string data = resource;
    if (!UpdateResourceW(update, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                         &data[0], DWORD(data.size()))) {
        // TRUE discards the pending update, so a failure leaves the file unwritten.
        EndUpdateResourceW(update, TRUE);
        throw std::runtime_error("cannot update a version resource");
    }
    if (!EndUpdateResourceW(update, FALSE)) throw std::runtime_error("cannot write a version resource");
}

}  // namespace appatlas
