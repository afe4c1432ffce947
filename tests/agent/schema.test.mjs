// SPDX-License-Identifier: MIT
// Each tool's document is valid JSON Schema 2020-12 (ajv, strict), and for
// each call of a table the schema's verdict is the engine's verdict on the
// same command as words, but for the known gaps listed with their reason;
// the call's own outcome is the words' (status and output).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import Ajv2020 from 'ajv/dist/2020.js';
import addFormats from 'ajv-formats';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { tools, run, call, schemaOf, cases, callText } from './common.mjs';

function validator(schema) {
  const ajv = new Ajv2020({ strict: true, allErrors: true });
  addFormats(ajv);
  ajv.addKeyword('x-cmdline');  // the engine's annotations
  assert.ok(ajv.validateSchema(schema), JSON.stringify(ajv.errors));
  return ajv.compile(schema);
}

for (const tool of Object.keys(tools)) {
  test(`${tool}: the schema is JSON Schema 2020-12 and judges calls as the engine does`, () => {
    const validators = new Map();
    const validate = (env) => {
      const key = JSON.stringify(env ?? {});
      if (!validators.has(key)) validators.set(key, validator(schemaOf(tool, env)));
      return validators.get(key);
    };
    const doc = schemaOf(tool);
    assert.equal(doc.$schema, 'https://json-schema.org/draft/2020-12/schema');
    assert.equal(doc['x-cmdline'].format, 1);
    assert.equal(doc['x-cmdline'].tool, tool);
    for (const c of cases[tool]) {
      const byWords = run(tool, c.words, c.env);
      const byCall = call(tool, c.call, c.env);
      const label = `${tool} ${c.words.join(' ')} / ${callText(c.call)}`;
      assert.equal(byCall.status, byWords.status, `${label}: ${byWords.stderr} | ${byCall.stderr}`);
      assert.equal(byCall.stdout, byWords.stdout, label);
      assert.equal(c.kind !== undefined, byWords.status !== 0, `${label}: a refused case names its kind, an accepted one none`);
      const text = callText(c.call);
      const accepted = validate(c.env)(JSON.parse(text));
      if (c.gap) {
        assert.notEqual(accepted, byWords.status === 0, `${label}: a known gap (${c.gap}) no longer differs`);
      } else {
        assert.equal(accepted, byWords.status === 0, `${label}: schema ${accepted}, words status ${byWords.status}`);
      }
    }
  });
}

test('notes: aliases and hidden commands are words only', () => {
  assert.equal(run('notes', ['new', 'x']).status, 0);
  assert.equal(call('notes', { command: 'new', text: ['x'] }).status, 2);
  assert.equal(validator(schemaOf('notes'))({ command: 'new', text: ['x'] }), false);
});

test('bk: a variable that is set relaxes a requirement, its value never shown', () => {
  const plain = schemaOf('bk');
  const relaxed = schemaOf('bk', { BK_REPO: '/very/secret/place' });
  assert.ok(plain.$defs.bk_list.required.includes('repo'));
  assert.ok(!relaxed.$defs.bk_list.required.includes('repo'));
  assert.deepEqual(relaxed['x-cmdline'].environment.set, ['BK_REPO']);
  assert.ok(!JSON.stringify(relaxed).includes('/very/secret/place'));
});

test('a call from standard input and from a file, and a call with words', () => {
  const dir = mkdtempSync(join(tmpdir(), 'agent-call-'));
  const file = join(dir, 'call.json');
  writeFileSync(file, '{"command":"list","repo":"r","last":2}');
  const words = run('bk', ['-r', 'r', 'list', '--last', '2']);
  const fromFile = run('bk', [], { BK_CALL: `@${file}` });
  assert.equal(fromFile.status, 0, fromFile.stderr);
  assert.equal(fromFile.stdout, words.stdout);
  const fromStdin = spawnSync(tools.bk.bin, [], {
    env: { PATH: process.env.PATH, BK_CALL: '-' }, input: '{"command":"list","repo":"r","last":2}', encoding: 'utf8' });
  assert.equal(fromStdin.status, 0, fromStdin.stderr);
  assert.equal(fromStdin.stdout, words.stdout);
  const missing = run('bk', [], { BK_CALL: `@${join(dir, 'none.json')}` });
  assert.equal(missing.status, 2);
  assert.match(missing.stderr, /invalid JSON call .*cannot read it/);
  const withWords = run('bk', ['list'], { BK_CALL: '{"command":"list","repo":"r"}' });
  assert.equal(withWords.status, 2);
  assert.match(withWords.stderr, /takes no command-line arguments/);
});
