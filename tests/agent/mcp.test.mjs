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
