// The sizes a phone downloads: each file the page fetched, raw and gzipped (what a static server
// with compression on sends).
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

export async function downloadSizes(dir, files) {
    const sizes = {};
    for (const file of [...new Set(files)].sort()) {
        const bytes = await readFile(file);
        sizes[path.relative(dir, file)] = { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
    }
    return sizes;
}
