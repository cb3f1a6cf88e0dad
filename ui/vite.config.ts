import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';

// The engine is pure and date-sensitive: its suites run once per zone so a date can never shift with the
// machine's clock settings, and so does the page's reading of today's date. Rendered components need a
// document and run under jsdom.
const engineZones = ['UTC', 'Pacific/Auckland', 'America/Los_Angeles'];
const zonedSuites = ['engine/**/*.test.ts', 'shell/widgets/*.test.ts'];

export default defineConfig({
  plugins: [react()],
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
  },
  test: {
    projects: [
      ...engineZones.map((zone) => ({
        extends: true as const,
        test: {
          name: `engine ${zone}`,
          environment: 'node' as const,
          include: zonedSuites,
          env: { TZ: zone },
        },
      })),
      {
        extends: true as const,
        test: {
          name: 'page',
          environment: 'node' as const,
          include: ['**/*.test.ts'],
          exclude: [...zonedSuites, 'node_modules/**', 'dist/**'],
        },
      },
      {
        extends: true as const,
        test: {
          name: 'components',
          environment: 'jsdom' as const,
          setupFiles: ['./vitest.setup.ts'],
          include: ['**/*.test.tsx'],
          exclude: ['node_modules/**', 'dist/**'],
        },
      },
    ],
  },
});
