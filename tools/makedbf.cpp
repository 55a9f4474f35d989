// Writes the empty BudżetST tables (Wst.tem/Wst.dbt, Dst.tem/Dst.dbt) from their description:
//   makedbf <description> <output folder>
// dBASE IV with a memo file (version byte 0x8B), code page 1250 marked (language driver 0xC8),
// no rows. The bytes depend on the description only, so every build delivers the same files.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Column {
    std::string name;
    char type;
    int width;
    int decimals;
};

void put16(std::string& s, std::size_t at, unsigned v)
{
    s[at] = char(v & 0xff);
    s[at + 1] = char((v >> 8) & 0xff);
}

std::string table(const std::vector<Column>& columns)
{
    const std::size_t headerLength = 32 + 32 * columns.size() + 1;
    std::size_t recordLength = 1;
    for (const Column& c : columns)
        recordLength += std::size_t(c.width);
    std::string h(32, '\0');
    h[0] = char(0x8B);
    h[1] = char(126);  // last update 2026-12-31, fixed
    h[2] = char(12);
    h[3] = char(31);
    put16(h, 8, unsigned(headerLength));
    put16(h, 10, unsigned(recordLength));
    h[29] = char(0xC8);
    for (const Column& c : columns) {
        std::string f(32, '\0');
        for (std::size_t i = 0; i < c.name.size() && i < 10; ++i)
            f[i] = c.name[i];
        f[11] = c.type;
        f[16] = char(c.width);
        f[17] = char(c.decimals);
        h += f;
    }
    h += char(0x0D);
    h += char(0x1A);
    return h;
}

std::string memo(const std::string& baseName)
{
    std::string m(512, '\0');
    m[0] = 1;  // the next free block
    for (std::size_t i = 0; i < baseName.size() && i < 8; ++i)
        m[8 + i] = baseName[i];
    put16(m, 20, 512);
    return m;
}

bool write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: makedbf <description> <output folder>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "makedbf: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::map<std::string, std::vector<Column>> sides;
    std::string line, side;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            side = line.substr(1, line.find(']') - 1);
            continue;
        }
        std::istringstream words(line);
        Column c;
        std::string type;
        if (!(words >> c.name >> type >> c.width >> c.decimals) || type.size() != 1 || side.empty()) {
            std::cerr << "makedbf: bad line: " << line << "\n";
            return 1;
        }
        c.type = type[0];
        sides[side].push_back(c);
    }
    const std::string folder = argv[2];
    for (const auto& [name, columns] : sides) {
        const std::string base = name + "st";
        if (!write(folder + "/" + base + ".tem", table(columns)) || !write(folder + "/" + base + ".dbt", memo(base))) {
            std::cerr << "makedbf: cannot write into " << folder << "\n";
            return 1;
        }
    }
    return 0;
}
