// SPDX-License-Identifier: MIT
// Each tool's MCP server driven by the official TypeScript SDK client over
// stdio: its tools listed, each schema inside the portable profile and
// equal to the document's entry, calls accepted with the words' output and
// refused with the error's kind, unknown and hidden tools refused by the
// protocol; and the server ending when its input closes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { tools, environment, run, schemaOf, cases, callText } from './common.mjs';

const rootKeys = new Set(['type', 'properties', 'required', 'additionalProperties', 'description', 'title']);
const propertyKeys = new Set(['type', 'enum', 'minimum', 'maximum', 'minItems', 'minLength', 'items', 'pattern',
  'default', 'description']);

function assertPortable(name, schema) {
  for (const key of Object.keys(schema)) assert.ok(rootKeys.has(key), `${name}: root keyword ${key}`);
  assert.equal(schema.type, 'object');
  assert.equal(schema.additionalProperties, false);
  for (const [id, p] of Object.entries(schema.properties)) {
    for (const key of Object.keys(p)) assert.ok(propertyKeys.has(key), `${name}.${id}: keyword ${key}`);
    if (p.items) for (const key of Object.keys(p.items)) assert.ok(propertyKeys.has(key), `${name}.${id}.items: ${key}`);
  }
}

function withoutAnnotations(value) {
  if (Array.isArray(value)) return value.map(withoutAnnotations);
  if (value === null || typeof value !== 'object') return value;
  return Object.fromEntries(Object.entries(value).filter(([k]) => k !== 'x-cmdline')
    .map(([k, v]) => [k, withoutAnnotations(v)]));
}

async function connect(tool, env = {}) {
  const transport = new StdioClientTransport({
    command: tools[tool].bin, args: [],
    env: environment(tool, { ...env, [`${tools[tool].prefix}_MCP`]: 'stdio' }), stderr: 'pipe',
  });
  const client = new Client({ name: 'cmdline-agent-test', version: '1.0.0' });
  await client.connect(transport);
  return client;
}

function toolName(tool, command) {
  return command ? `${tool}_${command.replaceAll(' ', '_')}` : tool;
}

for (const tool of Object.keys(tools)) {
  test(`${tool}: the SDK client lists its tools and calls them as words would run`, async () => {
    const envs = [...new Set(cases[tool].map((c) => JSON.stringify(c.env ?? {})))];
    for (const envText of envs) {
      const env = JSON.parse(envText);
      const client = await connect(tool, env);
      try {
        const doc = schemaOf(tool, env);
        const { tools: listed } = await client.listTools();
        const names = listed.map((t) => t.name);
        assert.deepEqual(names, Object.keys(doc.$defs));
        assert.equal(JSON.stringify(listed).includes('$ref'), false);
        for (const t of listed) {
          assert.match(t.name, /^[A-Za-z0-9_-]{1,64}$/);
          assertPortable(t.name, t.inputSchema);
          const entry = withoutAnnotations(doc.$defs[t.name]);
          delete entry.properties.command;
          assert.deepEqual(t.inputSchema.properties, entry.properties, t.name);
          assert.deepEqual(t.inputSchema.required, (entry.required ?? []).filter((id) => id !== 'command'), t.name);
          const rules = doc.$defs[t.name]['x-cmdline'].rules;
          if (rules) assert.ok(t.description.includes(rules), `${t.name}: its rules in its description`);
        }
        for (const c of cases[tool].filter((k) => JSON.stringify(k.env ?? {}) === envText)) {
          const parsed = JSON.parse(callText(c.call).replace(/:(\d{16,})/g, ':"$1"'));
          const { command, ...args } = parsed;
          // Numbers past 2^53 go as JSON text the SDK would round: such cases stay with the call test.
          if (Object.values(args).some((v) => typeof v === 'string' && /^\d{16,}$/.test(v))) continue;
          const name = toolName(tool, command);
          const byWords = run(tool, c.words, c.env);
          const label = `${tool} ${name} ${JSON.stringify(args)}`;
          if (!names.includes(name)) {
            await assert.rejects(client.callTool({ name, arguments: args }), (e) => e.code === -32602, label);
            assert.notEqual(byWords.status, 0, label);
            continue;
          }
          const result = await client.callTool({ name, arguments: args });
          if (byWords.status === 0) {
            assert.equal(result.isError ?? false, false, `${label}: ${JSON.stringify(result)}`);
            assert.equal(result.content[0].text, byWords.stdout, label);
          } else {
            assert.equal(result.isError, true, label);
            assert.equal(result._meta['dev.cmdline/error'].kind, c.kind, `${label}: ${result.content[0].text}`);
          }
        }
      } finally {
        await client.close();
      }
    }
  });
}

test('hidden commands and aliases are no tools, and calling one is a protocol error', async () => {
  const client = await connect('zorv');
  try {
    const { tools: listed } = await client.listTools();
    assert.ok(!listed.some((t) => t.name === 'zorv_hook-check'));
    await assert.rejects(client.callTool({ name: 'zorv_hook-check', arguments: {} }), (e) => e.code === -32602);
    await assert.rejects(client.callTool({ name: 'nope', arguments: {} }), (e) => e.code === -32602);
    // The engine's own entries are out of a call's reach.
    for (const args of [{ help: true }, { version: true }, { config: 'x.toml' }]) {
      const r = await client.callTool({ name: 'zorv_whoami', arguments: args });
      assert.equal(r.isError, true);
      assert.equal(r._meta['dev.cmdline/error'].kind, 'unknown-argument');
    }
  } finally {
    await client.close();
  }
  const notes = await connect('notes');
  try {
    const r = await notes.callTool({ name: 'notes_list', arguments: { config: '/etc/passwd' } });
    assert.equal(r.isError, true);
    const { tools: listed } = await notes.listTools();
    assert.ok(!listed.some((t) => t.name === 'notes_new'));
  } finally {
    await notes.close();
  }
});

test('the server negotiates the version, keeps stdout for the protocol, and ends when stdin closes', async () => {
  const child = spawn(tools.notes.bin, [], { env: environment('notes', { NOTES_MCP: 'stdio' }) });
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  const ended = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  for (const message of [
    { jsonrpc: '2.0', id: 1, method: 'initialize', params: { protocolVersion: '2024-11-05', capabilities: {}, clientInfo: { name: 't', version: '1' } } },
    { jsonrpc: '2.0', method: 'notifications/initialized' },
    { jsonrpc: '2.0', id: 2, method: 'ping' },
  ]) child.stdin.write(JSON.stringify(message) + '\n');
  child.stdin.write('{oops\n');
  child.stdin.end();
  assert.equal(await ended, 0);
  const lines = out.trimEnd().split('\n').map((l) => JSON.parse(l));
  assert.equal(lines.length, 3);
  assert.equal(lines[0].result.protocolVersion, '2024-11-05');
  assert.equal(lines[0].result.serverInfo.name, 'notes');
  assert.deepEqual(lines[1], { jsonrpc: '2.0', id: 2, result: {} });
  assert.equal(lines[2].error.code, -32700);
});

test('bk prints its record: its tools declare an output schema and its results carry it, checked by the SDK', async () => {
  const client = await connect('bk', { BK_REPO: '/srv/bk' });
  try {
    const { tools: listed } = await client.listTools();
    for (const t of listed) {
      assert.equal(t.outputSchema.type, 'object', t.name);
      assert.equal(t.outputSchema.properties.command.const, t.name.slice('bk_'.length), t.name);
    }
    // The SDK validates structuredContent against the tool's outputSchema itself.
    for (const [name, args] of [['bk_list', { last: 3 }], ['bk_backup', { path: ['a', 'b'], rate_limit: 1.5 }],
      ['bk_prune', { keep_daily: 7 }], ['bk_init', {}]]) {
      const r = await client.callTool({ name, arguments: args });
      assert.equal(r.isError ?? false, false, `${name}: ${JSON.stringify(r)}`);
      assert.deepEqual(r.structuredContent, JSON.parse(r.content[0].text), name);
      const { command, ...rest } = r.structuredContent;
      assert.equal(command, name.slice('bk_'.length));
      for (const t of listed.filter((l) => l.name === name)) assert.deepEqual(Object.keys(r.structuredContent), t.outputSchema.required);
      for (const [k, v] of Object.entries(args)) assert.deepEqual(rest[k], v, `${name}.${k}`);
    }
    // A refused call stays text, its kind in _meta.
    const refused = await client.callTool({ name: 'bk_prune', arguments: {} });
    assert.equal(refused.isError, true);
    assert.equal(refused.structuredContent, undefined);
    assert.equal(refused._meta['dev.cmdline/error'].kind, 'missing-group-member');
  } finally {
    await client.close();
  }
  // A client of an older version gets text only; a tool that does not declare it has none.
  const child = spawn(tools.bk.bin, [], { env: environment('bk', { BK_MCP: 'stdio', BK_REPO: '/r' }) });
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  for (const message of [
    { jsonrpc: '2.0', id: 1, method: 'initialize', params: { protocolVersion: '2025-03-26', capabilities: {}, clientInfo: { name: 't', version: '1' } } },
    { jsonrpc: '2.0', id: 2, method: 'tools/list' },
    { jsonrpc: '2.0', id: 3, method: 'tools/call', params: { name: 'bk_list', arguments: {} } },
  ]) child.stdin.write(JSON.stringify(message) + '\n');
  child.stdin.end();
  assert.equal(await ended, 0);
  const [, list, call] = out.trimEnd().split('\n').map((l) => JSON.parse(l));
  assert.ok(list.result.tools.every((t) => t.outputSchema === undefined));
  assert.equal(call.result.structuredContent, undefined);
  assert.equal(JSON.parse(call.result.content[0].text).command, 'list');
  const notes = await connect('notes');
  try {
    const { tools: listed } = await notes.listTools();
    assert.ok(listed.every((t) => t.outputSchema === undefined));
  } finally {
    await notes.close();
  }
});

test('a call past KIT_MCP_TIMEOUT is ended as a failure, and a cancelled call ends its child', async () => {
  const client = await connect('kit', { KIT_REPO: '/r', KIT_MCP_TIMEOUT: '0.3' });
  try {
    let start = Date.now();
    const r = await client.callTool({ name: 'kit_wait', arguments: { seconds: 30 } });
    assert.ok(Date.now() - start < 10000, 'ended near its limit');
    assert.equal(r.isError, true);
    assert.equal(r._meta['dev.cmdline/error'].kind, 'action-failed');
    assert.match(r.content[0].text, /time limit of 0\.3 s/);
    // Within its limit a call gives its output.
    const quick = await client.callTool({ name: 'kit_wait', arguments: { seconds: 0.01 } });
    assert.equal(quick.isError ?? false, false, JSON.stringify(quick));
    assert.match(quick.content[0].text, /^> wait\nseconds=0.01\n$/m);
  } finally {
    await client.close();
  }
  const patient = await connect('kit', { KIT_REPO: '/r' });
  try {
    const controller = new AbortController();
    const start = Date.now();
    const pending = patient.callTool({ name: 'kit_wait', arguments: { seconds: 30 } }, undefined,
      { signal: controller.signal });
    setTimeout(() => controller.abort('enough'), 200);
    await assert.rejects(pending);
    // The server is single-threaded: it answers again only once the child has ended.
    await patient.ping();
    assert.ok(Date.now() - start < 10000, 'the cancelled child was ended');
  } finally {
    await patient.close();
  }
  // A cancellation that comes in one write with its call: the call gets no answer, the ping one at once.
  const child = spawn(tools.kit.bin, [], { env: environment('kit', { KIT_MCP: 'stdio', KIT_REPO: '/r' }) });
  let out = '';
  child.stdout.on('data', (d) => { out += d; });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  const start = Date.now();
  child.stdin.write([
    { jsonrpc: '2.0', id: 7, method: 'tools/call', params: { name: 'kit_wait', arguments: { seconds: 30 } } },
    { jsonrpc: '2.0', method: 'notifications/cancelled', params: { requestId: 7, reason: 'changed my mind' } },
    { jsonrpc: '2.0', id: 8, method: 'ping' },
  ].map((m) => JSON.stringify(m) + '\n').join(''));
  child.stdin.end();
  assert.equal(await ended, 0);
  assert.ok(Date.now() - start < 10000, 'the child was ended at once');
  assert.deepEqual(out.trimEnd().split('\n').map((l) => JSON.parse(l)), [{ jsonrpc: '2.0', id: 8, result: {} }]);
});
