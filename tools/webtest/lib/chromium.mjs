// Debian's chromium, headless, with WebGL2 on SwiftShader (no GPU here or in CI), nothing that
// phones home, and a profile of its own so every run starts with empty storage.
import { accessSync, constants } from 'node:fs';
import path from 'node:path';

const NAMES = ['chromium', 'chromium-browser'];

// $CHROMIUM when set, else the first chromium on PATH; null when there is none.
export function findChromium(env = process.env) {
    if (env.CHROMIUM) return isExecutable(env.CHROMIUM) ? env.CHROMIUM : null;
    for (const dir of (env.PATH ?? '').split(path.delimiter).filter(Boolean))
        for (const name of NAMES) {
            const candidate = path.join(dir, name);
            if (isExecutable(candidate)) return candidate;
        }
    return null;
}

function isExecutable(file) {
    try {
        accessSync(file, constants.X_OK);
        return true;
    } catch {
        return false;
    }
}

// The sandbox needs user namespaces that root does not get: only then is it switched off.
export function chromiumArgs({ isRoot, width, height }) {
    const args = [
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        '--disable-quic',
        '--use-angle=swiftshader',
        '--enable-unsafe-swiftshader',
        '--ignore-gpu-blocklist',
        '--autoplay-policy=user-gesture-required',
        `--window-size=${width},${height}`,
    ];
    if (isRoot) args.push('--no-sandbox');
    return args;
}
