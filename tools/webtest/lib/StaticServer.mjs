// A static file server for the web build on 127.0.0.1, on a port the system picks. It serves one
// folder and nothing outside it, with the MIME types a browser insists on (WebAssembly streaming
// compilation refuses a .wasm that is not application/wasm) and no caching, so a reload fetches
// what the last build wrote.
import { createServer } from 'node:http';
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import path from 'node:path';

const MIME_TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.json': 'application/json; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
    '.md': 'text/markdown; charset=utf-8',
    '.webmanifest': 'application/manifest+json',
};

export function mimeTypeOf(file) {
    return MIME_TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// The file a request path names inside root, or null when it names nothing there (including any
// path that climbs out of root, literally, percent-encoded or through a symbolic link).
export async function resolveInside(root, requestPath) {
    let decoded;
    try {
        decoded = decodeURIComponent(requestPath.split('?')[0].split('#')[0]);
    } catch {
        return null;
    }
    if (decoded.includes('\0')) return null;
    const realRoot = await realpath(root);
    let file = path.resolve(realRoot, '.' + path.posix.normalize('/' + decoded));
    try {
        if ((await stat(file)).isDirectory()) file = path.join(file, 'index.html');
        file = await realpath(file);
        if (!(await stat(file)).isFile()) return null;
    } catch {
        return null;
    }
    return file === realRoot || file.startsWith(realRoot + path.sep) ? file : null;
}

export class StaticServer {
    constructor(root) {
        this.root = root;
        this.server = null;
        this.requests = [];
    }

    async start() {
        this.server = createServer((req, res) =>
            this.#answer(req, res).catch((e) => {
                // A file that went away between the lookup and the read, say: the browser sees a 500.
                if (!res.headersSent) res.writeHead(500, { 'Content-Type': 'text/plain; charset=utf-8' });
                res.end(`${e.message}\n`);
            }),
        );
        await new Promise((resolve, reject) => {
            this.server.once('error', reject);
            this.server.listen(0, '127.0.0.1', resolve);
        });
        return this.url();
    }

    url() {
        return `http://127.0.0.1:${this.server.address().port}/`;
    }

    async stop() {
        if (!this.server) return;
        this.server.closeAllConnections();
        await new Promise((resolve) => this.server.close(resolve));
        this.server = null;
    }

    async #answer(req, res) {
        if (req.method !== 'GET' && req.method !== 'HEAD') {
            res.writeHead(405, { Allow: 'GET, HEAD' }).end();
            return;
        }
        const file = await resolveInside(this.root, req.url);
        this.requests.push({ url: req.url, status: file ? 200 : 404, file });
        if (!file) {
            res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end(`not found: ${req.url}\n`);
            return;
        }
        const { size } = await stat(file);
        res.writeHead(200, {
            'Content-Type': mimeTypeOf(file),
            'Content-Length': size,
            'Cache-Control': 'no-store',
        });
        if (req.method === 'HEAD') {
            res.end();
            return;
        }
        createReadStream(file)
            .on('error', (e) => res.destroy(e))
            .pipe(res);
    }
}
