// SPDX-License-Identifier: MIT
// The tools under test and how to run them: with words, with a JSON call,
// or for their schema, each in a small clean environment.
import { spawnSync } from 'node:child_process';

export const tools = {
  notes: { bin: process.env.AGENT_NOTES, prefix: 'NOTES', env: { XDG_CONFIG_HOME: '/nonexistent/agent-test' } },
  bk: { bin: process.env.AGENT_BK, prefix: 'BK', env: {} },
  zorv: { bin: process.env.AGENT_ZORV, prefix: 'ZORV', env: {} },
  kit: { bin: process.env.AGENT_KIT, prefix: 'KIT', env: {} },
};

export function environment(tool, extra = {}) {
  return { PATH: process.env.PATH, ...tools[tool].env, ...extra };
}

export function run(tool, words, extra = {}) {
  const r = spawnSync(tools[tool].bin, words, { env: environment(tool, extra), encoding: 'utf8' });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

export function call(tool, json, extra = {}) {
  const text = callText(json);
  return run(tool, [], { ...extra, [`${tools[tool].prefix}_CALL`]: text });
}

export function schemaOf(tool, extra = {}) {
  const r = run(tool, [], { ...extra, [`${tools[tool].prefix}_GENERATE`]: 'schema' });
  if (r.status !== 0) throw new Error(`${tool}: no schema: ${r.stderr}`);
  return JSON.parse(r.stdout);
}

// Each case: the words, the same command as a call, the environment both
// run in, and a known gap between the schema's verdict and the engine's
// (a rule the schema cannot carry), or none; a refused one names the
// error's kind.
export const cases = {
  notes: [
    { words: ['list'], call: { command: 'list' } },
    { words: ['list', '--limit', '5'], call: { command: 'list', limit: 5 } },
    { words: ['list', '--limit', '1000'], call: { command: 'list', limit: 1000 } },
    { words: ['list', '--limit', '0'], call: { command: 'list', limit: 0 }, kind: 'value-validation' },
    { words: ['list', '--limit', '1001'], call: { command: 'list', limit: 1001 }, kind: 'value-validation' },
    { words: ['list', '--all', '--done'], call: { command: 'list', all: true, done: true }, kind: 'argument-conflict' },
    { words: ['list', '--all'], call: { command: 'list', all: true, done: false } },
    { words: ['list', '--order', 'oldest'], call: { command: 'list', order: 'oldest' } },
    { words: ['list', '--order', 'old'], call: { command: 'list', order: 'old' }, kind: 'value-validation' },
    { words: ['add', 'hello', '-rf', 'world'], call: { command: 'add', text: ['hello', '-rf', 'world'] } },
    { words: ['add', '-p', '3', '--tag=--help', 'x'], call: { command: 'add', priority: 3, tag: '--help', text: ['x'] } },
    { words: ['add', '--attach', 'a.txt'], call: { command: 'add', attach: 'a.txt' } },
    { words: ['done', '1'], call: { command: 'done', id: 1 } },
    { words: ['done'], call: { command: 'done' }, kind: 'missing-required-argument' },
    { words: ['done', '0'], call: { command: 'done', id: 0 }, kind: 'value-validation', gap: 'a check of the tool\'s own (a note\'s number, from 1 up)' },
    { words: ['lst'], call: { command: 'lst' }, kind: 'unknown-subcommand' },
    { words: ['list', '--lmit', '3'], call: { command: 'list', lmit: 3 }, kind: 'unknown-argument' },
  ],
  bk: [
    { words: ['--repo', 'r', 'list'], call: { command: 'list', repo: 'r' } },
    { words: ['list'], call: { command: 'list' }, kind: 'missing-required-argument' },
    { words: ['list'], call: { command: 'list' }, env: { BK_REPO: '/srv/bk' } },
    { words: ['-r', 'r', '-vv', 'backup', 'a', 'b', '-c', '9'],
      call: { command: 'backup', repo: 'r', verbose: 2, path: ['a', 'b'], compression: 9 } },
    { words: ['-r', 'r', 'backup', 'a', '-c', '300'], call: { command: 'backup', repo: 'r', path: ['a'], compression: 300 }, kind: 'value-validation' },
    { words: ['-r', 'r', 'backup'], call: { command: 'backup', repo: 'r' }, kind: 'missing-required-argument' },
    { words: ['-r', 'r', 'backup', 'a', '--rate-limit', '-0.5', '--priority', '-5', '-e', 'x', '-e', 'y'],
      call: { command: 'backup', repo: 'r', path: ['a'], rate_limit: -0.5, priority: -5, exclude: ['x', 'y'] } },
    { words: ['-r', 'r', 'backup', 'a'], call: { command: 'backup', repo: 'r', path: ['a'] }, env: { BK_COMPRESSION: 'abc' }, kind: 'value-validation',
      gap: 'a value from an environment variable (BK_COMPRESSION=abc)' },
    { words: ['-r', 'r', 'prune'], call: { command: 'prune', repo: 'r' }, kind: 'missing-group-member' },
    { words: ['-r', 'r', 'prune', '--keep-daily', '3'], call: { command: 'prune', repo: 'r', keep_daily: 3 } },
    { words: ['-r', 'r', 'list', '--json', '--short'], call: { command: 'list', repo: 'r', json: true, short: true }, kind: 'argument-conflict' },
    { words: ['-r', 'r', 'check', '--segment', '1', '--segment', '2'], call: { command: 'check', repo: 'r', segment: [1, 2] } },
    { words: ['-r', 'r', 'check', '--segment', '-1'], call: { command: 'check', repo: 'r', segment: [-1] }, kind: 'value-validation' },
    { words: ['-r', 'r', 'restore', 'arch', 't1', 't2'], call: { command: 'restore', repo: 'r', archive: 'arch', target: ['t1', 't2'] } },
    { words: ['-r', 'r', 'init', '--encryption', 'keyfile'], call: { command: 'init', repo: 'r', encryption: 'keyfile' } },
    { words: ['-r', 'r', 'init', '--encryption', 'rot13'], call: { command: 'init', repo: 'r', encryption: 'rot13' }, kind: 'value-validation' },
  ],
  zorv: [
    { words: ['live', 'start', 'waffle', '--period', '60'], call: { command: 'live start', id: 'waffle', period: 60 } },
    { words: ['live', 'start'], call: { command: 'live start' }, kind: 'missing-required-argument' },
    { words: ['setup', 'tansy'], call: { command: 'setup', id: 'tansy' } },
    { words: ['list', '--all', '--offline'], call: { command: 'list', all: true, offline: true }, kind: 'argument-conflict' },
    { words: ['poll', 'x', '--timeout', '18446744073709551615'], call: { command: 'poll', id: 'x', timeout: 18446744073709551615n } },
    { words: ['send', 'target'], call: { command: 'send', target: 'target' } },
    { words: ['live', 'amend-signoff', 'me', 'a', 'b'], call: { command: 'live amend-signoff', self_id: 'me', message: ['a', 'b'] } },
    { words: ['whoami'], call: { command: 'whoami' } },
    { words: ['live'], call: { command: 'live' }, kind: 'missing-subcommand' },
  ],
  kit: [
    { words: ['--repo', 'r', 'pack', '--xz'], call: { command: 'pack', repo: 'r', xz: true } },
    { words: ['--repo', 'r', 'pack'], call: { command: 'pack', repo: 'r' }, kind: 'missing-group-member' },
    { words: ['--repo', 'r', 'pack', '--xz', '--gzip'], call: { command: 'pack', repo: 'r', xz: true, gzip: true }, kind: 'group-conflict' },
    { words: ['--repo', 'r', 'pack', '--xz', '--quick', '--best'], call: { command: 'pack', repo: 'r', xz: true, quick: true, best: true }, kind: 'group-conflict' },
    { words: ['--repo', 'r', 'pack', '--xz', '--no-colour'], call: { command: 'pack', repo: 'r', xz: true, colour: false } },
    { words: ['--repo', 'r', 'pack', '--xz', '--ratio', '1.5'], call: { command: 'pack', repo: 'r', xz: true, ratio: 1.5 }, kind: 'value-validation' },
    { words: ['--repo', 'r', 'pack', '--xz', '--ratio', '0.5'], call: { command: 'pack', repo: 'r', xz: true, ratio: 0.5 } },
    { words: ['--repo', 'r', 'pack', '--xz', '--dry', '--size', '3'], call: { command: 'pack', repo: 'r', xz: true, dry: true, size: 3 }, kind: 'argument-conflict' },
    { words: ['--repo', 'r', 'pack', '--xz', '--level', '-129'], call: { command: 'pack', repo: 'r', xz: true, level: -129 }, kind: 'value-validation' },
    { words: ['--repo', 'r', 'pack', '--xz', '--out='], call: { command: 'pack', repo: 'r', xz: true, out: '' }, kind: 'value-validation' },
    { words: ['--repo', 'r', '-vvvv', 'pack', '--xz'], call: { command: 'pack', repo: 'r', xz: true, verbose: 4 }, kind: 'value-validation' },
    { words: ['--repo', 'r', '-vvv', 'pack', '--xz'], call: { command: 'pack', repo: 'r', xz: true, verbose: 3 } },
    { words: ['--repo', 'r', 'pack', '--xz', '--size', '18446744073709551616'],
      call: '{"command":"pack","repo":"r","xz":true,"size":18446744073709551616}', kind: 'value-validation',
      gap: 'an integer past 2^53, compared as a double by a JavaScript validator' },
    { words: ['--repo', 'r', 'remote', 'add', 'origin', '--tag', 'a'], call: { command: 'remote add', repo: 'r', name: 'origin', tag: ['a'] } },
    { words: ['--repo', 'r', 'remote', 'add'], call: { command: 'remote add', repo: 'r' }, kind: 'missing-required-argument' },
  ],
};

// JSON text of a call, numbers past 2^53 kept exact (BigInt).
export function callText(c) {
  if (typeof c === 'string') return c;
  return JSON.stringify(c, (k, v) => (typeof v === 'bigint' ? `@@${v}@@` : v)).replace(/"@@(\d+)@@"/g, '$1');
}
