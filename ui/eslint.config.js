// The page's lint: the recommended JavaScript and TypeScript rules and the React hooks rules, no warnings
// allowed (npm run lint). Untyped: the type check already runs over every file.
import { globals, js, reactHooks, tseslint } from 'paceloom-lint';

export default tseslint.config(
  { ignores: ['dist/**', 'lint/**', '**/node_modules/**'] },
  js.configs.recommended,
  tseslint.configs.recommended,
  reactHooks.configs.flat.recommended,
  {
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // The same allowance the type check's noUnusedLocals makes: a leading underscore names a value left out
      // on purpose (a parameter a signature requires, a field dropped from a rest copy).
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', ignoreRestSiblings: true },
      ],
    },
  },
);
