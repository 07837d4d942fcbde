// The sizes a phone downloads: each file of the page, raw and gzipped (what a static server with
// compression on sends).
import { readFile, readdir } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const SHIPPED = /\.(html|js|mjs|wasm|data|css)$/;

export async function buildSizes(dir) {
    const sizes = {};
    let names = [];
    try {
        names = (await readdir(dir)).filter((n) => SHIPPED.test(n)).sort();
    } catch {
        return sizes;
    }
    for (const name of names) {
        const bytes = await readFile(path.join(dir, name));
        sizes[name] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
    }
    return sizes;
}
