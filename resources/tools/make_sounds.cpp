// Writes the default sound effects hor.wav, up.wav and down.wav (16-bit PCM, mono, 44.1 kHz)
// into the folder given on the command line. Deterministic: the same bytes on every run.
// Build and run with make_sounds.sh.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Raised-cosine attack, flat, raised-cosine release: no clicks at either end.
double Envelope(double t, double length, double attack, double release) {
    if (t < attack)
        return 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (t > length - release)
        return 0.5 + 0.5 * std::cos(kPi * (t - (length - release)) / release);
    return 1.0;
}

// A soft blip whose pitch glides from f0 to f1 along an exponential curve.
std::vector<double> Blip(double length, double f0, double f1) {
    const int n = int(length * kRate);
    std::vector<double> out(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double x = t / length;
        const double f = f0 * std::pow(f1 / f0, std::min(1.0, x * 1.4));
        phase += 2 * kPi * f / kRate;
        const double tone =
            std::sin(phase) + 0.12 * std::sin(2 * phase) + 0.04 * std::sin(3 * phase);
        out[i] = 0.30 * tone * Envelope(t, length, 0.006, length * 0.55);
    }
    return out;
}

// A short swish: band-passed noise whose centre rises, over a quiet tick at the start.
std::vector<double> Swish(double length) {
    const int n = int(length * kRate);
    std::vector<double> out(n);
    uint32_t seed = 0x4B524C31u;
    double low = 0, band = 0, soft1 = 0, soft2 = 0;
    // Two one-pole low-passes at about 5 kHz keep the hiss soft.
    const double a = 1 - std::exp(-2 * kPi * 5000.0 / kRate);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double x = t / length;
        seed = seed * 1664525u + 1013904223u;
        const double noise = double(int32_t(seed)) / 2147483648.0;
        // State-variable band-pass, centre 1.5 kHz to 4 kHz.
        const double fc = 1500 * std::pow(4000.0 / 1500.0, x);
        const double f = 2 * std::sin(kPi * fc / kRate);
        const double q = 0.45;
        low += f * band;
        const double high = noise - low - q * band;
        band += f * high;
        soft1 += a * (band - soft1);
        soft2 += a * (soft1 - soft2);
        const double swish = 0.45 * soft2 * Envelope(t, length, 0.025, length * 0.7);
        const double tick = 0.14 * std::sin(2 * kPi * 2600 * t) * std::exp(-t / 0.004) *
                            (t < 0.001 ? t / 0.001 : 1.0);
        out[i] = swish + tick;
    }
    return out;
}

void Put16(std::string& s, unsigned v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

bool WriteWave(const std::string& path, const std::vector<double>& samples) {
    std::string data;
    for (double v : samples) {
        const double clipped = std::max(-1.0, std::min(1.0, v));
        Put16(data, unsigned(int16_t(std::lround(clipped * 32767))) & 0xFFFF);
    }
    std::string file = "RIFF";
    Put32(file, uint32_t(36 + data.size()));
    file += "WAVEfmt ";
    Put32(file, 16);
    Put16(file, 1);         // PCM
    Put16(file, 1);         // mono
    Put32(file, kRate);     // sample rate
    Put32(file, kRate * 2); // bytes per second
    Put16(file, 2);         // bytes per frame
    Put16(file, 16);        // bits per sample
    file += "data";
    Put32(file, uint32_t(data.size()));
    file += data;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = WriteWave(dir + "/hor.wav", Swish(0.110)) &&
                    WriteWave(dir + "/up.wav", Blip(0.140, 620, 1040)) &&
                    WriteWave(dir + "/down.wav", Blip(0.140, 1040, 620));
    if (!ok) {
        std::perror("make_sounds");
        return 1;
    }
    return 0;
}
