// The hub as the platform runs it: a minimal application with the transmit
// provider and its routes, served on loopback, plus one route to broadcast.
//   node server.mjs [--port N] [--ping MS]
// Prints "listening <port>" once it accepts connections; ends on SIGTERM.
import { createServer } from 'node:http'
import { parseArgs } from 'node:util'
import { IgnitorFactory } from '@adonisjs/core/factories'
import { defineConfig } from '@adonisjs/transmit'

const { values } = parseArgs({
  options: { port: { type: 'string', default: '0' }, ping: { type: 'string', default: '0' } },
})
const ping = Number(values.ping)

const appRoot = new URL('./', import.meta.url)
const ignitor = new IgnitorFactory()
  .withCoreProviders()
  .withCoreConfig()
  .merge({
    config: { transmit: defineConfig({ pingInterval: ping > 0 ? ping : false, transport: null }) },
    rcFileContents: { providers: [() => import('@adonisjs/transmit/transmit_provider')] },
  })
  .create(appRoot, { importer: (path) => import(path) })

const app = ignitor.createApp('web')
await app.init()
await app.boot()

const transmit = await app.container.make('transmit')
const router = await app.container.make('router')
const server = await app.container.make('server')

transmit.registerRoutes()
// The test's own door: {channel, payload} is sent to the channel's streams.
router.post('__test/broadcast', ({ request, response }) => {
  transmit.broadcast(request.input('channel'), request.input('payload'))
  return response.noContent()
})
server.use([() => import('@adonisjs/core/bodyparser_middleware')])
await server.boot()

const http = createServer((req, res) => server.handle(req, res))
server.setNodeServer(http)
http.listen(Number(values.port), '127.0.0.1', () => {
  console.log(`listening ${http.address().port}`)
})

const stop = async () => {
  http.closeAllConnections?.()
  http.close()
  await app.terminate()
  process.exit(0)
}
process.on('SIGTERM', stop)
process.on('SIGINT', stop)
