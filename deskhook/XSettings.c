/* The blob comes from another client, so every length is checked against what is left.
 * Kept compilable as C++ too: the fuzz target and the unit test build it directly. */
#include "XSettings.h"

#include <stdint.h>
#include <string.h>

enum { SettingInt = 0, SettingString = 1, SettingColor = 2 };

typedef struct Reader {
    const unsigned char* data;
    size_t size;
    size_t pos;
    int msbFirst;
} Reader;

static int Take(Reader* r, size_t n, const unsigned char** out) {
    if (n > r->size - r->pos)
        return 0;
    *out = r->data + r->pos;
    r->pos += n;
    return 1;
}

static uint32_t Card32(const Reader* r, const unsigned char* p) {
    if (r->msbFirst)
        return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
    return ((uint32_t)p[3] << 24) | ((uint32_t)p[2] << 16) | ((uint32_t)p[1] << 8) | p[0];
}

static uint16_t Card16(const Reader* r, const unsigned char* p) {
    return r->msbFirst ? (uint16_t)((p[0] << 8) | p[1]) : (uint16_t)((p[1] << 8) | p[0]);
}

/* Lengths are padded to a multiple of four; done in 64 bits so a huge length cannot wrap. */
static uint64_t Pad4(uint64_t n) {
    return (n + 3) & ~(uint64_t)3;
}

static int Skip(Reader* r, uint64_t n) {
    const unsigned char* p;
    if (n > (uint64_t)(r->size - r->pos))
        return 0;
    return Take(r, (size_t)n, &p);
}

int XSettingsFindInt(const unsigned char* data, size_t size, const char* name, int* value) {
    Reader r = {data, size, 0, 0};
    const unsigned char* p;
    const size_t nameLength = strlen(name);
    uint32_t count, i;

    if (!data || !Take(&r, 12, &p))
        return 0;
    if (p[0] > 1) /* byte order: 0 LSBFirst, 1 MSBFirst */
        return 0;
    r.msbFirst = p[0];
    count = Card32(&r, p + 8);
    for (i = 0; i < count; ++i) {
        const unsigned char* settingName;
        unsigned char type;
        uint16_t length;
        int match;

        if (!Take(&r, 4, &p))
            return 0;
        type = p[0];
        length = Card16(&r, p + 2);
        settingName = r.data + r.pos;
        if (!Skip(&r, Pad4(length)) || !Skip(&r, 4)) /* name, last-change serial */
            return 0;
        match = length == nameLength && memcmp(settingName, name, nameLength) == 0;
        switch (type) {
        case SettingInt:
            if (!Take(&r, 4, &p))
                return 0;
            if (match) {
                *value = (int)(int32_t)Card32(&r, p);
                return 1;
            }
            break;
        case SettingString:
            if (!Take(&r, 4, &p) || !Skip(&r, Pad4(Card32(&r, p))))
                return 0;
            break;
        case SettingColor:
            if (!Skip(&r, 8))
                return 0;
            break;
        default: /* an unknown type cannot be stepped over */
            return 0;
        }
        if (match) /* the name is there, but not as an integer */
            return 0;
    }
    return 0;
}
