// Sends every route of the document its valid requests through the Prism proxy, and its
// invalid ones both through Prism (which must refuse them from the document alone) and
// straight to the server (which must refuse them too). Exits non-zero on any break.
import fs from "node:fs";
import path from "node:path";

const args = Object.fromEntries(
    process.argv.slice(2).reduce((pairs, arg, i, all) => {
        if (arg.startsWith("--")) pairs.push([arg.slice(2), all[i + 1]]);
        return pairs;
    }, []),
);
const doc = JSON.parse(fs.readFileSync(args.document, "utf8"));
const failures = [];
const hits = new Set();
let sent = 0;

const operations = [];
for (const [route, methods] of Object.entries(doc.paths)) {
    for (const [method, op] of Object.entries(methods)) {
        operations.push({ method: method.toUpperCase(), route, op });
    }
}

function resolve(schema) {
    while (schema && schema.$ref) {
        schema = doc.components.schemas[schema.$ref.split("/").pop()];
    }
    return schema;
}

async function call(base, method, url, body) {
    const init = { method, headers: {} };
    if (body !== undefined) {
        init.headers["Content-Type"] = "application/json";
        init.body = typeof body === "string" ? body : JSON.stringify(body);
    }
    sent += 1;
    const res = await fetch(base + url, init);
    const text = await res.text();
    let json;
    try {
        json = JSON.parse(text);
    } catch {
        json = undefined;
    }
    const type = res.headers.get("content-type") || "";
    // Prism's own answers: a request the document refuses, or an answer that breaks it.
    const prism = type.includes("problem+json") || String(json?.type ?? "").includes("stoplight.io/prism");
    // Findings below the error level (an answer code the document does not list) come as a header.
    const violations = res.headers.get("sl-violations");
    return { status: res.status, json, text, type, prism, violations };
}

function describe(r) {
    return `${r.status} ${r.text.slice(0, 600)}`;
}

// The route pattern a concrete URL belongs to, as registered (fixed paths first).
function routeOf(method, url) {
    const parts = url.split("?")[0].split("/");
    for (const { method: m, route } of operations) {
        const segments = route.split("/");
        if (m !== method || segments.length !== parts.length) continue;
        if (segments.every((s, i) => s.startsWith("{") || s === parts[i])) return route;
    }
    return null;
}

// A valid request through Prism: its answer must match the document and be one of `expect`.
async function valid(method, url, body, expect = [200, 201]) {
    const r = await call(args.prism, method, url, body);
    const route = routeOf(method, url);
    if (route) hits.add(`${method} ${route}`);
    if (r.prism || r.violations || r.status >= 500 || !expect.includes(r.status)) {
        failures.push(`${method} ${url}: ${describe(r)} ${r.violations ?? ""}`);
    }
    return r.json;
}

// An invalid request: Prism refuses it by the document, and the server refuses it too.
async function invalid(method, url, body, why) {
    const proxied = await call(args.prism, method, url, body);
    if (!proxied.prism || proxied.status !== 422) {
        failures.push(`${method} ${url} (${why}): the document let it through: ${describe(proxied)}`);
    }
    const direct = await call(args.server, method, url, body);
    if (direct.status < 400 || direct.status >= 500) {
        failures.push(`${method} ${url} (${why}): the server took it: ${describe(direct)}`);
    }
}

// ---- Values built from the schemas ----

const ids = {};
const EXPENSE = "Закупки";
let serial = 0;

function sample(schema, name = "") {
    schema = resolve(schema);
    if (!schema) return null;
    if (schema.anyOf || schema.oneOf) return sample((schema.anyOf || schema.oneOf)[0], name);
    let type = schema.type;
    if (Array.isArray(type)) type = type.find((t) => t !== "null");
    if (schema.enum) return schema.enum[0];
    switch (type) {
        case "object": {
            const out = {};
            for (const field of schema.required ?? []) {
                out[field] = sample(schema.properties[field], field);
            }
            return out;
        }
        case "array":
            return [sample(schema.items, name)];
        case "integer":
            if (name.endsWith("_id")) return ids[name] ?? ids[name.replace(/^(from|to)_/, "")] ?? 1;
            return 1;
        case "number":
            return 1;
        case "boolean":
            return false;
        case "string":
            serial += 1;
            if (name.includes("date")) return "2026-03-15";
            return `Контракт ${serial}`;
        default:
            return null;
    }
}

function bodyFor(method, route, extra = {}) {
    const op = doc.paths[route][method.toLowerCase()];
    const schema = op.requestBody?.content["application/json"].schema;
    return { ...sample(schema), ...extra };
}

// ---- The invalid requests every operation can be sent, read off the document ----

async function sendInvalid() {
    for (const { method, route, op } of operations) {
        const params = op.parameters ?? [];
        const fill = (badName) =>
            route.replace(/\{(\w+)\}/g, (_, p) => (p === badName ? "not-a-number" : String(ids[p] ?? 1)));
        for (const p of params) {
            if (p.in === "path" && p.schema.type === "integer") {
                const body = op.requestBody ? bodyFor(method, route) : undefined;
                await invalid(method, fill(p.name), body, `path ${p.name} not a number`);
            }
            if (p.in === "query" && resolve(p.schema).type === "integer") {
                const required = params.filter((q) => q.in === "query" && q.required && q.name !== p.name);
                const rest = required.map((q) => `&${q.name}=${encodeURIComponent(sample(q.schema, q.name))}`);
                const body = op.requestBody ? bodyFor(method, route) : undefined;
                await invalid(method, `${fill()}?${p.name}=abc${rest.join("")}`, body, `query ${p.name} not a number`);
            }
        }
        const schema = resolve(op.requestBody?.content["application/json"].schema);
        if (schema) {
            const url = fill();
            await invalid(method, url, "[1]", "body not an object");
            if ((schema.required ?? []).length > 0) {
                await invalid(method, url, {}, "required fields missing");
                const field = schema.required[0];
                const wrong = bodyFor(method, route, { [field]: { nested: true } });
                await invalid(method, url, wrong, `${field} of the wrong type`);
            }
        }
    }
}

// ---- The valid requests, in an order that makes what later ones need ----

async function sendValid() {
    const first = (list) => (Array.isArray(list) && list.length ? list[0] : {});
    // Reads of the demo shop.
    for (const url of [
        "/api/health", "/api/network/info", "/api/openapi.json", "/api/docs", "/board",
        "/api/board", "/api/board/token", "/api/auth/status", "/api/settings", "/api/categories",
        "/api/products", "/api/products?changed_since=", "/api/products?q=a&stock_mode=in_stock",
        "/api/warehouse/stats", "/api/clients", "/api/clients/summary", "/api/debtors",
        "/api/accounts", "/api/operations?limit=5", "/api/operations/summary",
        "/api/sales?limit=5", "/api/sales?status=credit", "/api/sales/summary?date_from=2026-01-01",
        "/api/shifts", "/api/shifts/current", "/api/supplies", "/api/suppliers", "/api/tasks",
        "/api/tasks/sellable", "/api/preorders", "/api/preorders/summary", "/api/menu/dishes",
        "/api/orders", "/api/orders?status=new", "/api/orders?status=new,accepted&q=1&limit=5",
        "/api/orders/summary", "/api/kiosk-accounts", "/api/expenses",
        "/api/expenses?limit=5", "/api/expenses/summary", "/api/expenses/rent/summary",
        "/api/expenses/salary/overview", "/api/employees", "/api/stats/overview",
        "/api/stats/dashboard?period=month", "/api/reports/company?date_from=2026-01-01",
        "/api/data-dir",
    ]) {
        await valid("GET", url);
    }
    const full = await valid("GET", "/api/products?changed_since=");
    ids.account_id = first(await valid("GET", "/api/accounts")).id;
    ids.category_id = (await valid("POST", "/api/categories", bodyFor("POST", "/api/categories"), [201])).id;
    const product = await valid("POST", "/api/products",
        bodyFor("POST", "/api/products", { sku: "CT-1", name: "Контрактный товар", sale_price: 100, stock: 50,
                                          category_id: ids.category_id, account_id: ids.account_id }), [201]);
    ids.product_id = product.id;
    await valid("GET", `/api/products?changed_since=${encodeURIComponent(full?.version ?? "")}`);
    await valid("GET", `/api/products/${ids.product_id}`);
    await valid("GET", "/api/products/999999", undefined, [404]);
    await valid("PATCH", `/api/products/${ids.product_id}`, { sale_price: 120, barcode: null });
    await valid("POST", `/api/products/${ids.product_id}/stock`, { delta: 100 });
    await valid("POST", "/api/products/999999/stock", { delta: 5 }, [404]);
    await valid("POST", "/api/products/move-category", { product_ids: [ids.product_id], category_id: ids.category_id });
    await valid("POST", "/api/products/import",
        { rows: [{ sku: "CT-IMP", name: "Импорт", sale_price: 10 }], existing: "skip", check_only: true });
    await valid("PATCH", `/api/categories/${ids.category_id}`, { name: "Контракт (изменено)" });
    await valid("POST", `/api/categories/${ids.category_id}/reorder?direction=up`);

    const kit = await valid("POST", "/api/kits",
        bodyFor("POST", "/api/kits", { sku: "CT-KIT", name: "Контрактный набор", qty: 1,
                                      items: [{ product_id: ids.product_id, quantity: 1 }] }), [201, 400]);
    const kitId = kit?.product_id ?? kit?.id ?? 999999;
    await valid("GET", `/api/kits/${kitId}`, undefined, [200, 404]);
    await valid("PATCH", `/api/kits/${kitId}`, { name: "Набор (изменено)" }, [200, 400, 404]);
    await valid("POST", "/api/inventory/apply", bodyFor("POST", "/api/inventory/apply"), [200, 400]);
    // The count above set the stock; enough again for the sales below.
    await valid("POST", `/api/products/${ids.product_id}/stock`, { delta: 100 });

    const client = await valid("POST", "/api/clients", { name: "Контрактный клиент", phone: "+70000000000" }, [201]);
    ids.client_id = client.id;
    await valid("GET", `/api/clients/${ids.client_id}`);
    await valid("PATCH", `/api/clients/${ids.client_id}`, { note: "изменено" });
    const account = await valid("POST", "/api/accounts", bodyFor("POST", "/api/accounts"), [201]);
    await valid("POST", `/api/accounts/${ids.account_id}/adjust`, { amount: 1000 });
    await valid("POST", "/api/accounts/transfer",
        { from_account_id: ids.account_id, to_account_id: account.id, amount: 10 });
    await valid("POST", `/api/accounts/${account.id}/adjust`, { amount: -10 });

    ids.shift_id = (await valid("POST", "/api/shifts/open")).id;
    await valid("GET", `/api/shifts/${ids.shift_id}`);
    const sale = await valid("POST", "/api/sales",
        { items: [{ product_id: ids.product_id, qty: 2 }], account_id: ids.account_id, request_id: "contract-1" }, [201]);
    ids.sale_id = sale.id;
    await valid("POST", "/api/sales",
        { items: [{ product_id: ids.product_id, qty: 2 }], account_id: ids.account_id, request_id: "contract-1" }, [200]);
    await valid("POST", "/api/sales",
        { items: [{ product_id: ids.product_id, qty: 3 }], account_id: ids.account_id, request_id: "contract-1" }, [409]);
    await valid("GET", `/api/sales/${ids.sale_id}`);
    await valid("POST", `/api/sales/${ids.sale_id}/return`,
        { items: [{ sale_item_id: sale.items?.[0]?.id ?? 1, qty: 1 }], account_id: ids.account_id }, [201]);
    const credit = await valid("POST", "/api/sales",
        { items: [{ product_id: ids.product_id, qty: 1 }], client_id: ids.client_id, payment_type: "credit" }, [201, 400]);
    await valid("POST", `/api/sales/${credit?.id ?? ids.sale_id}/pay-debt`,
        { account_id: ids.account_id, amount: 1 }, [200, 400]);
    await valid("POST", "/api/shifts/close");
    await valid("POST", "/api/shifts/close", undefined, [400]);

    ids.supplier_id = (await valid("POST", "/api/suppliers", bodyFor("POST", "/api/suppliers"), [201])).id;
    await valid("PATCH", `/api/suppliers/${ids.supplier_id}`, { phone: "+70000000001" });
    const supply = await valid("POST", "/api/supplies",
        bodyFor("POST", "/api/supplies", { supplier_id: ids.supplier_id, account_id: ids.account_id,
                                          category_id: ids.category_id, qty: 3, purchase_price: 50 }), [201]);
    await valid("POST", `/api/supplies/${supply.id}/accept`);
    await valid("POST", `/api/supplies/${supply.id}/accept`, undefined, [404]);
    const second = await valid("POST", "/api/supplies",
        bodyFor("POST", "/api/supplies", { supplier_id: ids.supplier_id, category_id: ids.category_id,
                                          account_id: ids.account_id, qty: 1, purchase_price: 50 }), [201]);

    ids.task_id = (await valid("POST", "/api/tasks", bodyFor("POST", "/api/tasks", { price: 500 }), [201])).id;
    await valid("PATCH", `/api/tasks/${ids.task_id}`, { note: "изменено" });
    await valid("POST", `/api/tasks/${ids.task_id}/complete`);
    await valid("POST", `/api/tasks/${ids.task_id}/sell`, { account_id: ids.account_id }, [200, 400]);
    ids.preorder_id = (await valid("POST", "/api/preorders", bodyFor("POST", "/api/preorders"), [201])).id;
    await valid("PATCH", `/api/preorders/${ids.preorder_id}`, { note: "изменено" });

    ids.dish_id = (await valid("POST", "/api/menu/dishes",
        bodyFor("POST", "/api/menu/dishes", { sale_price: 250,
                                             ingredients: [{ product_id: ids.product_id, grams: 10 }] }), [201])).id;
    await valid("GET", `/api/menu/dishes/${ids.dish_id}`);
    await valid("PATCH", `/api/menu/dishes/${ids.dish_id}`, { sale_price: 260 });
    const order = await valid("POST", "/api/orders", { items: [{ product_id: ids.product_id, qty: 1 }] }, [201]);
    await valid("PATCH", `/api/orders/${order.id}`, { status: "ready" }, [200, 400]);
    const kioskAccount = await valid("POST", "/api/kiosk-accounts",
        { login: "contract", password: "contract-pass" }, [200, 400]);
    await valid("POST", "/api/kiosk/login", { login: "contract", password: "contract-pass" }, [200]);
    await valid("POST", "/api/kiosk/login", { login: "contract", password: "wrong" }, [401]);

    await valid("POST", "/api/expenses", bodyFor("POST", "/api/expenses", { category: EXPENSE, amount: 100, account_id: ids.account_id }));
    await valid("POST", "/api/expenses/rent/pay", { amount: 100, account_id: ids.account_id });
    ids.employee_id = (await valid("POST", "/api/employees", bodyFor("POST", "/api/employees", { salary: 30000 }))).id;
    await valid("PATCH", `/api/employees/${ids.employee_id}`, { position: "кассир" });
    await valid("POST", "/api/employees/fines", { employee_id: ids.employee_id, amount: 100 });
    await valid("POST", "/api/expenses/salary/pay",
        { employee_id: ids.employee_id, amount: 100, account_id: ids.account_id });
    await valid("GET", `/api/expenses/salary/payments?employee_id=${ids.employee_id}`);

    await valid("POST", "/api/board/token");
    await valid("PUT", "/api/display/1", {
        state: "receipt",
        lines: [{ name: "Контрактный товар", qty: 2, price: 100, total: 200 }],
        goods_total: 200, discount: 0, to_pay: 200, received: 0, change: 0,
    });
    await valid("GET", "/api/display/1");
    await valid("GET", "/display");
    await valid("PUT", "/api/settings/company_name?value=%D0%9A%D0%BE%D0%BD%D1%82%D1%80%D0%B0%D0%BA%D1%82");
    await valid("POST", "/api/auth/unlock", { pin: "0000" }, [400]);
    await valid("POST", "/api/auth/pin", { pin: "1234" });
    await valid("POST", "/api/auth/unlock", { pin: "1234" });
    await valid("POST", "/api/auth/recovery-code", { pin: "1234" });

    const exported = path.join(args.work, "export.sqlite3");
    await valid("POST", `/api/data/export?path=${encodeURIComponent(exported)}`);
    await valid("POST", `/api/data/import?path=${encodeURIComponent(path.join(args.work, "missing.sqlite3"))}`,
        undefined, [400]);
    await valid("PUT", `/api/data-dir?path=${encodeURIComponent(path.join(args.work, "file-not-dir", "x"))}`,
        undefined, [200, 400]);

    await invalid("POST", `/api/categories/${ids.category_id}/reorder?direction=sideways`, undefined,
        "direction not up or down");

    // Deletions last, and the 404 of each.
    const deletions = [
        `/api/orders/${order.id}`, `/api/kiosk-accounts/${kioskAccount?.id ?? 999999}`,
        `/api/menu/dishes/${ids.dish_id}`, `/api/preorders/${ids.preorder_id}`,
        `/api/employees/${ids.employee_id}`, `/api/supplies/${second.id}`,
        `/api/suppliers/${ids.supplier_id}`, `/api/clients/${ids.client_id}`,
        `/api/accounts/${account.id}`, `/api/products/${ids.product_id}`,
    ];
    for (const url of deletions) {
        await valid("DELETE", url, undefined, [200, 400]);
    }
    await valid("DELETE", `/api/sales/${ids.sale_id}`, undefined, [200, 400]);
    await valid("DELETE", `/api/tasks/${ids.task_id}`, undefined, [200, 400]);
    await valid("DELETE", `/api/categories/${ids.category_id}`, undefined, [200, 400]);
    for (const url of ["/api/products/999999", "/api/clients/999999", "/api/supplies/999999", "/api/orders/999999"]) {
        await valid("DELETE", url, undefined, [404]);
    }
}

const started = Date.now();
for (const step of [sendValid, sendInvalid]) {
    try {
        await step();
    } catch (error) {
        failures.push(`${step.name} stopped: ${error.stack}`);
    }
}
const missed = operations.map(({ method, route }) => `${method} ${route}`).filter((key) => !hits.has(key));
for (const key of missed) {
    failures.push(`${key}: no valid request was sent (add one to drive.mjs)`);
}
console.log(`${operations.length} operations, ${sent} requests, ${((Date.now() - started) / 1000).toFixed(1)} s`);
if (failures.length) {
    console.log(`${failures.length} failures:`);
    for (const f of failures) console.log("  " + f);
    process.exit(1);
}
console.log("all answers match the document");
