// The game's page as the browser test sees it: the page object of the web build (ready, frames,
// firstFrameMs, frameMs, console), the console's answers, widgets found on screen and real touches
// sent through the DevTools protocol.
import { screenRectOf, widgetChain } from './widgetRect.mjs';

export class StepError extends Error {}

export class GamePage {
    constructor(page, cdp, { timeoutMs }) {
        this.page = page;
        this.cdp = cdp;
        this.timeoutMs = timeoutMs;
        // What stops a load early: an uncaught error, or the page's own "wavegate: ..." complaint.
        this.#armFatal();
        page.on('pageerror', (e) => this.#setFatal(`page error: ${e.message}`));
        page.on('console', (m) => {
            if (m.type() === 'error' && m.text().startsWith('wavegate:')) this.#setFatal(m.text());
        });
    }

    #armFatal() {
        this.fatal = null;
        this.fatalSeen = new Promise((resolve) => (this.onFatal = resolve));
        this.fatalSeen.catch(() => {});
    }

    #setFatal(message) {
        if (this.fatal) return;
        this.fatal = message;
        this.onFatal(message);
    }

    // A wait that ends at once, with the page's message, when the page stops meanwhile.
    async #unlessStopped(promise) {
        const stopped = this.fatalSeen.then((message) => {
            throw new StepError(`the page stopped: ${message}`);
        });
        stopped.catch(() => {});
        return Promise.race([promise, stopped]);
    }

    static async open(page, { timeoutMs }) {
        const cdp = await page.createCDPSession();
        await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
        return new GamePage(page, cdp, { timeoutMs });
    }

    async goto(url) {
        this.#armFatal();
        await this.page.goto(url, { waitUntil: 'load', timeout: this.timeoutMs });
        await this.waitReady();
    }

    async reload() {
        this.#armFatal();
        await this.page.reload({ waitUntil: 'load', timeout: this.timeoutMs });
        await this.waitReady();
    }

    async waitReady() {
        const deadline = performance.now() + this.timeoutMs;
        for (;;) {
            if (this.fatal) throw new StepError(`the page stopped before its first frame: ${this.fatal}`);
            if (await this.page.evaluate(() => window.wavegate?.ready === true).catch(() => false)) return;
            if (performance.now() > deadline)
                throw new StepError(`the page did not draw its first frame within ${this.timeoutMs} ms`);
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
    }

    async stats() {
        return this.page.evaluate(() => {
            const w = window.wavegate;
            return { ready: w.ready, frames: w.frames, firstFrameMs: w.firstFrameMs, frameMs: w.frameMs };
        });
    }

    // One console line; the parsed answer. A refusal throws, naming the line and the reason.
    async console(request) {
        const line = JSON.stringify(request);
        const text = await this.page.evaluate((l) => window.wavegate.console(l), line);
        let answer;
        try {
            answer = JSON.parse(text);
        } catch {
            throw new StepError(`console answered ${line} with something that is not JSON: ${text}`);
        }
        if (answer.ok !== true) throw new StepError(`console refused ${line}: ${answer.error ?? text}`);
        return answer;
    }

    async get(object, component, field) {
        return (await this.console({ cmd: 'get', object, component, field })).value;
    }

    async scene() {
        return (await this.console({ cmd: 'scene' })).scene;
    }

    async prefsInt(key) {
        return this.console({ cmd: 'prefs', op: 'get', key, type: 'int' });
    }

    // Waits until `frames` more frames have been drawn (the game runs on the page's own loop).
    async waitFrames(frames) {
        const start = (await this.stats()).frames;
        const passed = this.page
            .waitForFunction((target) => window.wavegate.frames >= target, { timeout: this.timeoutMs, polling: 'raf' }, start + frames)
            .catch(() => {
                throw new StepError(`${frames} frames did not pass within ${this.timeoutMs} ms`);
            });
        await this.#unlessStopped(passed);
    }

    // Polls `probe` (a page function of window.wavegate and `arg`) once a frame, in the page, until
    // it returns a truthy value: that value, or a StepError after `frames` frames.
    async waitInPage(what, frames, probe, arg = null) {
        const start = (await this.stats()).frames;
        const expression = `(() => {
            const w = window.wavegate;
            const value = (${probe.toString()})(w, ${JSON.stringify(arg)});
            if (value) return { value };
            return w.frames - ${start} > ${frames} ? { timedOut: true } : false;
        })()`;
        const handle = await this.#unlessStopped(
            this.page.waitForFunction(expression, { timeout: this.timeoutMs, polling: 'raf' }).catch((e) => {
                throw new StepError(`${what}: nothing within ${this.timeoutMs} ms (${e.message})`);
            }),
        );
        const result = await handle.jsonValue();
        if (result.timedOut) throw new StepError(`${what}: not within ${frames} frames`);
        return result.value;
    }

    // The game's pixels against the page's: touches are in CSS pixels of the page.
    async canvasBox() {
        return this.page.evaluate(() => {
            const c = document.querySelector('canvas');
            if (!c) return null;
            const r = c.getBoundingClientRect();
            return { left: r.left, top: r.top, width: r.width, height: r.height, pixelsW: c.width, pixelsH: c.height };
        });
    }

    // The widget's rectangle on the page, in CSS pixels; throws when it is missing or hidden.
    async widget(path) {
        const chain = await widgetChain((request) => this.console(request), path);
        if (!chain) throw new StepError(`no widget "${path}" in scene ${await this.scene()}`);
        if (!(await this.get(path, 'GameObject', 'activeInHierarchy')))
            throw new StepError(`widget "${path}" is not shown`);
        const box = await this.canvasBox();
        if (!box) throw new StepError('the page has no canvas');
        const r = screenRectOf(chain, { width: box.pixelsW, height: box.pixelsH });
        const kx = box.width / box.pixelsW;
        const ky = box.height / box.pixelsH;
        const toPage = (x, y) => ({ x: box.left + x * kx, y: box.top + y * ky });
        const min = toPage(r.minX, r.minY);
        const max = toPage(r.maxX, r.maxY);
        return { min, max, center: toPage(r.centerX, r.centerY) };
    }

    async touch(type, points) {
        await this.cdp.send('Input.dispatchTouchEvent', {
            type,
            touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
        });
    }

    // Several fingers at once: the protocol takes every finger on the glass with each event and
    // works out which one went down, moved or lifted.
    async fingerDown(id, at) {
        this.fingers ??= new Map();
        this.fingers.set(id, at);
        await this.touch('touchStart', this.#fingerPoints());
    }

    async fingerMove(id, at) {
        this.fingers.set(id, at);
        await this.touch('touchMove', this.#fingerPoints());
    }

    async fingerUp(id) {
        this.fingers.delete(id);
        if (this.fingers.size) await this.touch('touchMove', this.#fingerPoints());
        else await this.touch('touchEnd', []);
    }

    #fingerPoints() {
        return [...this.fingers].map(([id, p]) => ({ ...p, id }));
    }

    // A finger down on a point, held for `holdFrames` frames, lifted.
    async tap(at, holdFrames = 3) {
        await this.touch('touchStart', [at]);
        await this.waitFrames(holdFrames);
        await this.touch('touchEnd', []);
        await this.waitFrames(2);
    }

    async tapWidget(path, holdFrames) {
        const { center } = await this.widget(path);
        await this.tap(center, holdFrames);
        return center;
    }

    // A finger goes down at `from`, slides to `to` in a few moves and stays there for `holdFrames`.
    // Returns a function that lifts it.
    async drag(from, to, { moves = 6, holdFrames = 60 } = {}) {
        await this.touch('touchStart', [from]);
        await this.waitFrames(2);
        for (let i = 1; i <= moves; ++i) {
            const t = i / moves;
            await this.touch('touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]);
            await this.waitFrames(1);
        }
        await this.waitFrames(holdFrames);
        await this.touch('touchEnd', []);
        await this.waitFrames(2);
    }

    async screenshot(file) {
        await this.page.screenshot({ path: file, type: 'png' });
    }
}
