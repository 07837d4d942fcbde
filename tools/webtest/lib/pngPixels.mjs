// Just enough PNG reading to look at a screenshot: 8-bit RGB or RGBA, not interlaced (what the
// browser writes). Returns { width, height, channels, pixel(x, y) -> [r, g, b] }.
import { inflateSync } from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

export function readPng(bytes) {
    if (!bytes.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG');
    let width = 0, height = 0, channels = 0;
    const idat = [];
    for (let at = 8; at < bytes.length; ) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const data = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            const [depth, colour, , , interlace] = data.subarray(8, 13);
            channels = { 2: 3, 6: 4 }[colour];
            if (depth !== 8 || !channels || interlace !== 0) throw new Error(`unsupported PNG (depth ${depth}, colour ${colour}, interlace ${interlace})`);
        } else if (type === 'IDAT') idat.push(data);
        else if (type === 'IEND') break;
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const out = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? out[y * stride + i - channels] : 0;
            const b = y > 0 ? out[(y - 1) * stride + i] : 0;
            const c = i >= channels && y > 0 ? out[(y - 1) * stride + i - channels] : 0;
            out[y * stride + i] = (line[i] + predict(filter, a, b, c)) & 0xff;
        }
    }
    return {
        width,
        height,
        channels,
        pixel: (x, y) => [...out.subarray(y * stride + x * channels, y * stride + x * channels + 3)],
    };
}

function predict(filter, a, b, c) {
    switch (filter) {
        case 0: return 0;
        case 1: return a;
        case 2: return b;
        case 3: return (a + b) >> 1;
        case 4: {
            const p = a + b - c;
            const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
            return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        default: throw new Error(`bad PNG filter ${filter}`);
    }
}

// How many different colours a grid of samples over the picture finds (coarsened to 4 bits a
// channel): a drawn level has dozens, a blank or one-colour canvas one or two.
export function sampledColours(png, columns = 64, rows = 36) {
    const seen = new Set();
    for (let j = 0; j < rows; ++j)
        for (let i = 0; i < columns; ++i) {
            const [r, g, b] = png.pixel(Math.floor(((i + 0.5) * png.width) / columns), Math.floor(((j + 0.5) * png.height) / rows));
            seen.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
        }
    return seen.size;
}
