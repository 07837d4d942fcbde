// The test server must hand the browser what a real static host would (the MIME type decides
// whether WebAssembly streams) and nothing outside the build folder.
import assert from 'node:assert/strict';
import { mkdtemp, mkdir, rm, symlink, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { StaticServer } from '../lib/StaticServer.mjs';

describe('StaticServer', () => {
    let top, root, server, url;
    before(async () => {
        top = await mkdtemp(path.join(os.tmpdir(), 'webtest-server-'));
        root = path.join(top, 'build-web');
        await mkdir(path.join(root, 'sub'), { recursive: true });
        await writeFile(path.join(root, 'index.html'), '<!doctype html>');
        await writeFile(path.join(root, 'wavegate.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d]));
        await writeFile(path.join(root, 'wavegate.js'), '1');
        await writeFile(path.join(root, 'wavegate.data'), 'x');
        await writeFile(path.join(root, 'sub', 'index.html'), 'sub');
        await writeFile(path.join(root, 'a b.json'), '{}');
        await writeFile(path.join(top, 'secret.txt'), 'outside');
        await symlink(path.join(top, 'secret.txt'), path.join(root, 'link.txt'));
        server = new StaticServer(root);
        url = await server.start();
    });
    after(async () => {
        await server.stop();
        await rm(top, { recursive: true, force: true });
    });

    it('listens on loopback only', () => {
        assert.match(url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
    });

    it('serves each kind of file with its MIME type', async () => {
        for (const [file, type] of [
            ['index.html', 'text/html; charset=utf-8'],
            ['wavegate.wasm', 'application/wasm'],
            ['wavegate.js', 'text/javascript; charset=utf-8'],
            ['wavegate.data', 'application/octet-stream'],
            ['a%20b.json', 'application/json; charset=utf-8'],
            ['', 'text/html; charset=utf-8'],
            ['sub/', 'text/html; charset=utf-8'],
            ['index.html?args=--scene%20Level1', 'text/html; charset=utf-8'],
        ]) {
            const res = await fetch(url + file);
            assert.equal(res.status, 200, file);
            assert.equal(res.headers.get('content-type'), type, file);
        }
        assert.deepEqual([...new Uint8Array(await (await fetch(url + 'wavegate.wasm')).arrayBuffer())], [0, 0x61, 0x73, 0x6d]);
    });

    it('answers 404 for what is missing or outside the folder', async () => {
        for (const file of ['missing.js', '..%2Fsecret.txt', '%2e%2e/secret.txt', 'sub/..%2F..%2Fsecret.txt', 'link.txt', '%E0%A4%A', 'a%00b']) {
            const res = await fetch(url + file);
            assert.equal(res.status, 404, file);
            assert.doesNotMatch(await res.text(), /outside/, file);
        }
    });

    it('refuses to change anything', async () => {
        const res = await fetch(url + 'index.html', { method: 'PUT', body: 'x' });
        assert.equal(res.status, 405);
    });
});
