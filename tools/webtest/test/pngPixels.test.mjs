// The screenshot check reads the browser's PNGs: every filter type must decode to the same pixels.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { deflateSync } from 'node:zlib';
import { readPng, sampledColours } from '../lib/pngPixels.mjs';

function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    return Buffer.concat([head, data, Buffer.alloc(4)]); // the reader does not check CRCs
}

// A PNG of `pixels` (rows of [r, g, b, a]) with each row written through the given filter.
function png(pixels, filters) {
    const h = pixels.length, w = pixels[0].length, stride = w * 4;
    const rows = pixels.map((row) => Buffer.from(row.flat()));
    const lines = rows.map((row, y) => {
        const prev = y > 0 ? rows[y - 1] : Buffer.alloc(stride);
        const f = filters[y % filters.length];
        const line = Buffer.alloc(stride + 1);
        line[0] = f;
        for (let i = 0; i < stride; ++i) {
            const a = i >= 4 ? row[i - 4] : 0, b = prev[i], c = i >= 4 ? prev[i - 4] : 0;
            const p = a + b - c;
            const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
            line[i + 1] = (row[i] - [0, a, b, (a + b) >> 1, paeth][f]) & 0xff;
        }
        return line;
    });
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(w, 0);
    ihdr.writeUInt32BE(h, 4);
    ihdr.set([8, 6, 0, 0, 0], 8);
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr), chunk('IDAT', deflateSync(Buffer.concat(lines))), chunk('IEND', Buffer.alloc(0))]);
}

describe('readPng', () => {
    const pixels = Array.from({ length: 6 }, (_, y) => Array.from({ length: 5 }, (_, x) => [(x * 53 + y * 7) & 255, (y * 41) & 255, (x * y * 29 + 200) & 255, 255]));

    it('decodes every row filter to the same pixels', () => {
        for (const filters of [[0], [1], [2], [3], [4], [0, 1, 2, 3, 4]]) {
            const image = readPng(png(pixels, filters));
            assert.equal(image.width, 5);
            assert.equal(image.height, 6);
            for (let y = 0; y < 6; ++y) for (let x = 0; x < 5; ++x) assert.deepEqual(image.pixel(x, y), pixels[y][x].slice(0, 3), `filters ${filters} at ${x},${y}`);
        }
    });

    it('tells a one-colour picture from a varied one', () => {
        const flat = Array.from({ length: 36 }, () => Array.from({ length: 64 }, () => [16, 20, 24, 255]));
        assert.equal(sampledColours(readPng(png(flat, [4]))), 1);
        assert.ok(sampledColours(readPng(png(pixels, [4])), 5, 6) > 10);
    });

    it('refuses what it cannot read', () => {
        assert.throws(() => readPng(Buffer.from('GIF89a')), /not a PNG/);
    });
});
