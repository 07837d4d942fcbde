// Where a widget is on the screen, worked out from the fields the console shows, so that a touch
// lands where a player would see the button. It follows the engine's layout (RectTransform and
// Canvas): anchors and pivot in the parent's rectangle, canvas units scaled by the canvas's blend
// of width and height fits, y up in the canvas and down on the screen.

// chain: the widget first, then each ancestor up to the first that carries a Canvas (or the root);
// each link { rect: RectTransform fields or null, scale: [x, y, z] local scale, canvas: Canvas
// fields or null }. screen: { width, height } in the game's pixels.
// Returns { minX, minY, maxX, maxY, centerX, centerY } in screen pixels, y down.
export function screenRectOf(chain, screen) {
    const canvasAt = chain.findIndex((link) => link.canvas);
    const canvas = canvasAt >= 0 ? chain[canvasAt].canvas : null;
    const s = canvas ? scaleFactor(canvas, screen) : 1;
    const area = { min: [0, 0], max: [screen.width / s, screen.height / s] };
    const rect = canvasRect(chain, 0, area);
    const toScreenY = (y) => screen.height - y * s;
    const out = {
        minX: rect.min[0] * s,
        maxX: rect.max[0] * s,
        minY: Math.min(toScreenY(rect.min[1]), toScreenY(rect.max[1])),
        maxY: Math.max(toScreenY(rect.min[1]), toScreenY(rect.max[1])),
    };
    out.centerX = (out.minX + out.maxX) / 2;
    out.centerY = (out.minY + out.maxY) / 2;
    return out;
}

export function scaleFactor(canvas, screen) {
    const [rw0, rh0] = canvas.referenceResolution ?? [0, 0];
    const rw = rw0 > 0 ? rw0 : 1920;
    const rh = rh0 > 0 ? rh0 : 1080;
    const match = Math.min(Math.max(canvas.matchWidthOrHeight ?? 0, 0), 1);
    const logW = Math.log2(screen.width / rw);
    const logH = Math.log2(screen.height / rh);
    return 2 ** (logW + (logH - logW) * match);
}

function canvasRect(chain, i, area) {
    const link = chain[i];
    if (link.canvas || !link.rect) return area;
    const parent = i + 1 < chain.length && chain[i + 1].rect ? canvasRect(chain, i + 1, area) : area;
    const r = link.rect;
    const span = [parent.max[0] - parent.min[0], parent.max[1] - parent.min[1]];
    const aMin = [0, 1].map((k) => parent.min[k] + r.anchorMin[k] * span[k]);
    const aMax = [0, 1].map((k) => parent.min[k] + r.anchorMax[k] * span[k]);
    const scale = link.scale ?? [1, 1, 1];
    const size = [0, 1].map((k) => (aMax[k] - aMin[k] + r.sizeDelta[k]) * scale[k]);
    const pivotPos = [0, 1].map((k) => aMin[k] + (aMax[k] - aMin[k]) * r.pivot[k] + r.anchoredPosition[k]);
    const min = [0, 1].map((k) => pivotPos[k] - size[k] * r.pivot[k]);
    return { min, max: [min[0] + size[0], min[1] + size[1]] };
}

// The chain screenRectOf takes, read through the console: `ask` sends one request and resolves to
// its answer (rejecting on a refusal).
export async function widgetChain(ask, path) {
    const get = async (object, component) => (await ask({ cmd: 'get', object, component })).value;
    const found = (await ask({ cmd: 'find', object: path })).objects;
    if (!found?.length) return null;
    const chain = [];
    let id = found[0].id;
    for (;;) {
        const [object] = (await ask({ cmd: 'find', object: id })).objects;
        const transform = await get(id, 'Transform');
        const link = {
            rect: object.components.includes('RectTransform') ? await get(id, 'RectTransform') : null,
            canvas: object.components.includes('Canvas') ? await get(id, 'Canvas') : null,
            scale: transform.localScale,
        };
        chain.push(link);
        if (link.canvas || !transform.parent) return chain;
        id = transform.parent;
    }
}
