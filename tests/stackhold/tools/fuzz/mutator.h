#pragma once

#include <QByteArray>

#include <random>

namespace folivar::test {

// Seeded mutations of exchange files: random and structural bytes written,
// inserted or removed, number fields of the leader and directory rewritten,
// stretches repeated or cut off; half of the mutated records get their
// leader's length put right again so that they reach the mapping.
class Mutator {
public:
    explicit Mutator(unsigned seed) : rng_(seed) {}

    QByteArray mutate(QByteArray bytes)
    {
        const int steps = 1 + pick(4);
        for (int i = 0; i < steps && !bytes.isEmpty(); ++i)
            step(bytes);
        if (pick(2) == 0 && bytes.size() >= 5 && bytes.size() <= 99999 && bytes.count('\x1d') == 1)
            bytes.replace(0, 5, QByteArray::number(bytes.size()).rightJustified(5, '0'));
        return bytes;
    }

    int pick(int below) { return int(rng_() % unsigned(below)); }

private:
    void step(QByteArray& bytes)
    {
        static const char structural[] = "0123456789 \x1d\x1e\x1f%\r\n\x1a";
        const qsizetype at = pick(int(bytes.size()));
        // The leader and the directory are where the frame is decided.
        const qsizetype early = pick(int(qMin<qsizetype>(bytes.size(), 24 + 12 * 8)));
        switch (pick(8)) {
        case 0: bytes[at] = char(pick(256)); break;
        case 1: bytes[early] = structural[pick(sizeof structural - 1)]; break;
        case 2: bytes.insert(at, char(pick(256))); break;
        case 3: bytes.remove(at, 1 + pick(16)); break;
        case 4: bytes.truncate(at); break;
        case 5: bytes.insert(at, bytes.mid(pick(int(bytes.size())), 1 + pick(64))); break;
        case 6: bytes.replace(early, 5, QByteArray::number(pick(100000)).rightJustified(5, '0')); break;
        default: bytes[early] = char(pick(256)); break;
        }
    }

    std::mt19937 rng_;
};

} // namespace folivar::test
