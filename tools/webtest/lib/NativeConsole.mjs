// The native game's automation console as a child process: offscreen (the software GL driver),
// fresh prefs in a temporary folder, one request at a time.
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';

export class NativeConsole {
    static async start(binary, { width = 1280, height = 720 } = {}) {
        const prefsDir = await mkdtemp(path.join(os.tmpdir(), 'wavegate-native-'));
        const child = spawn(
            binary,
            ['--offscreen', '--console', '--window', `${width}x${height}`, '--prefs', path.join(prefsDir, 'prefs.json')],
            { stdio: ['pipe', 'pipe', 'ignore'] },
        );
        const started = new Promise((resolve, reject) => {
            child.once('spawn', resolve);
            child.once('error', reject);
        });
        await started;
        return new NativeConsole(child, prefsDir);
    }

    constructor(child, prefsDir) {
        this.child = child;
        this.prefsDir = prefsDir;
        this.answers = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
        this.exited = new Promise((resolve) => child.on('close', resolve));
    }

    async send(request) {
        const line = JSON.stringify(request);
        this.child.stdin.write(line + '\n');
        const { value, done } = await this.answers.next();
        if (done) throw new Error(`the native game ended before answering ${line}`);
        const answer = JSON.parse(value);
        if (answer.ok !== true) throw new Error(`native console refused ${line}: ${answer.error}`);
        return answer;
    }

    async close() {
        this.child.stdin.end();
        const timer = setTimeout(() => this.child.kill('SIGKILL'), 5000);
        await this.exited;
        clearTimeout(timer);
        await rm(this.prefsDir, { recursive: true, force: true });
    }
}
