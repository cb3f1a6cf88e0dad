import react from '@vitejs/plugin-react';
import { loadEnv } from 'vite';
import { defineConfig } from 'vitest/config';
import buildDefaults from '../config/build_constants.json';
import { staticLoadingScreen } from './shell/frame/staticLoadingScreen';

// The engine is pure and date-sensitive: its suites run once per zone so a date can never shift with the
// machine's clock settings, and so does the page's reading of today's date. Rendered components need a
// document and run under jsdom.
const engineZones = ['UTC', 'Pacific/Auckland', 'America/Los_Angeles'];
const zonedSuites = ['engine/**/*.test.ts', 'platform/widgets/*.test.ts'];
// The shared widgets (the date field, its calendar, the page's day) read today's date and typed dates:
// rendered once per zone too.
const zonedComponents = ['platform/widgets/DateField*.test.tsx', 'platform/widgets/CalendarPopup.test.tsx', 'platform/widgets/today.test.tsx'];

// The maker's addresses, fixed at build time for platform/buildConstants.ts. The values live in CMake cache
// variables, which the CMake build hands to this build as PACELOOM_* environment variables; `npm test` runs
// without CMake and so takes the product defaults from config/build_constants.json, the file from which
// CMake takes the same defaults. Either way the page sees what the native side was built with.
function buildConstantDefines(): Record<string, string> {
  const values: Record<string, string> = { ...buildDefaults, ...loadEnv('production', false, 'PACELOOM_') };
  const page = {
    FEEDBACK_ADDRESS: values.PACELOOM_FEEDBACK_ADDRESS,
    SUPPORT_URL: values.PACELOOM_SUPPORT_URL,
    PRIVACY_URL: values.PACELOOM_PRIVACY_URL,
    // The page names one release host, the first the updater asks.
    RELEASE_HOST: values.PACELOOM_RELEASE_HOSTS.split(';')[0],
    DOI_RESOLVER: values.PACELOOM_DOI_RESOLVER,
  };
  return Object.fromEntries(
    Object.entries(page).map(([name, value]) => {
      if (!value) throw new Error(`The build constant ${name} is empty`);
      return [`__PACELOOM_${name}__`, JSON.stringify(value)];
    }),
  );
}

export default defineConfig({
  plugins: [react(), staticLoadingScreen()],
  define: buildConstantDefines(),
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The app's chunk is asked for by its dynamic import alone: preloaded as well, WebKit fetched it twice
    // (the preload's request and the import's do not share one), and the program answered both. Its
    // stylesheet is still preloaded, as the app must not render before it is in.
    modulePreload: { resolveDependencies: (_file, dependencies) => dependencies.filter((file) => file.endsWith('.css')) },
  },
  test: {
    // One patience for every test, sized for a shared machine running other builds: a test fails on a
    // fault, never on the load. Testing Library's waits take theirs from vitest.setup.ts.
    testTimeout: 120_000,
    hookTimeout: 120_000,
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
          exclude: [...zonedSuites, '**/node_modules/**', 'dist/**'],
        },
      },
      ...engineZones.map((zone) => ({
        extends: true as const,
        test: {
          name: `widgets ${zone}`,
          environment: 'jsdom' as const,
          setupFiles: ['./vitest.setup.ts'],
          include: zonedComponents,
          env: { TZ: zone },
        },
      })),
      {
        extends: true as const,
        test: {
          name: 'components',
          environment: 'jsdom' as const,
          setupFiles: ['./vitest.setup.ts'],
          include: ['**/*.test.tsx'],
          exclude: [...zonedComponents, '**/node_modules/**', 'dist/**'],
        },
      },
    ],
  },
});
