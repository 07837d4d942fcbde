import assert from 'node:assert/strict';
import { chmod, mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';
import { chromiumArgs, findChromium } from '../lib/chromium.mjs';

describe('chromium', () => {
    it('turns the sandbox off for root only, and always keeps the browser quiet and on SwiftShader', () => {
        for (const isRoot of [true, false]) {
            const args = chromiumArgs({ isRoot, width: 1280, height: 720 });
            assert.equal(args.includes('--no-sandbox'), isRoot);
            for (const flag of ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'])
                assert.ok(args.includes(flag), flag);
        }
    });

    it('finds $CHROMIUM or the first one on PATH, and says so when there is none', async () => {
        const dir = await mkdtemp(path.join(os.tmpdir(), 'webtest-chromium-'));
        try {
            const exe = path.join(dir, 'chromium');
            const plain = path.join(dir, 'plain');
            await writeFile(exe, '#!/bin/sh\n');
            await chmod(exe, 0o755);
            await writeFile(plain, '');
            assert.equal(findChromium({ PATH: `/nonexistent:${dir}` }), exe);
            assert.equal(findChromium({ PATH: '/nonexistent', CHROMIUM: exe }), exe);
            assert.equal(findChromium({ PATH: dir, CHROMIUM: plain }), null);
            assert.equal(findChromium({ PATH: '/nonexistent' }), null);
        } finally {
            await rm(dir, { recursive: true, force: true });
        }
    });
});
